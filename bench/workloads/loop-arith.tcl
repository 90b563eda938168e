# SPDX-License-Identifier: Apache-2.0
# The sum of the first 1,000,000 numbers, counted up one by one.
set s 0
set i 0
while {$i < 1000000} {
    set s [expr {$s + $i}]
    set i [expr {$i + 1}]
}
puts $s
