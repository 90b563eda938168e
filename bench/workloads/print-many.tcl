# SPDX-License-Identifier: Apache-2.0
# 100,000 printed lines.
set i 0
while {$i < 100000} {
    puts $i
    set i [expr {$i + 1}]
}
