# SPDX-License-Identifier: Apache-2.0
# An array of 20,000 elements filled and read back by a computed index.
set i 0
while {$i < 20000} {
    set a([expr {$i * 2 + 1}]) $i
    incr i
}
set s 0
set i 0
while {$i < 20000} {
    set s [expr {$s + $a([expr {$i * 2 + 1}])}]
    incr i
}
puts $s
