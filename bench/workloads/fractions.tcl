# SPDX-License-Identifier: Apache-2.0
# Fractions: 200,000 passes adding a quotient and a fraction to a float.
set s 0.0
set i 0
while {$i < 200000} {
    set s [expr {$s + $i / 8.0}]
    set s [expr {$s + 1.5}]
    incr i
}
puts $s
