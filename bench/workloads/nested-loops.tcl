# SPDX-License-Identifier: Apache-2.0
# Nested loops: 300 × 300 inner passes.
set s 0
set i 0
while {$i < 300} {
    set j 0
    while {$j < 300} {
        set s [expr {$s + $j}]
        incr j
    }
    incr i
}
puts $s
