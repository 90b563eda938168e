# SPDX-License-Identifier: Apache-2.0
# A loop whose condition is tested at its end, as a label and a conditional GO make it: the sum
# of the first 200,000 numbers.
set s 0
set i 0
while 1 {
    set s [expr {$s + $i}]
    incr i
    if {!($i < 200000)} break
}
puts $s
