# SPDX-License-Identifier: Apache-2.0
# IF and ELSE inside a loop: 200,000 numbers counted as even or odd; the evens printed.
set e 0
set o 0
set i 0
while {$i < 200000} {
    set h [expr {$i / 2}]
    set d [expr {$h * 2}]
    if {$d == $i} {
        incr e
    } else {
        incr o
    }
    incr i
}
puts $e
