# SPDX-License-Identifier: Apache-2.0
# A text grown by 100,000 one-character appends (a new value each time, as s=s+"x").
set s x
set i 0
while {$i < 100000} {
    set s "${s}x"
    set i [expr {$i + 1}]
}
puts [string length $s]
