# SPDX-License-Identifier: Apache-2.0
# loop-arith counted with incr: the sum of the first 1,000,000 numbers.
set s 0
set i 0
while {$i < 1000000} {
    set s [expr {$s + $i}]
    incr i
}
puts $s
