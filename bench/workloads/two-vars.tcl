# SPDX-License-Identifier: Apache-2.0
# A two-variable update: the sum of the first 300,000 odd numbers.
set a 1
set b 0
set i 0
while {$i < 300000} {
    set b [expr {$b + $a}]
    set a [expr {$a + 2}]
    incr i
}
puts $b
