# SPDX-License-Identifier: Apache-2.0
# Text comparisons: two a pass, 200,000 passes.
set w apple
set c 0
set i 0
while {$i < 200000} {
    set e [expr {$w eq "apple"}]
    set d [expr {$w ne "pear"}]
    set c [expr {$c + $e + $d}]
    incr i
}
puts $c
