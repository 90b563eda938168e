# SPDX-License-Identifier: Apache-2.0
# 30,000 array elements written, then read back and summed.
set i 0
while {$i < 30000} {
    set a($i) $i
    set i [expr {$i + 1}]
}
set s 0
set i 0
while {$i < 30000} {
    set s [expr {$s + $a($i)}]
    set i [expr {$i + 1}]
}
puts $s
