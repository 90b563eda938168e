# SPDX-License-Identifier: Apache-2.0
# 200,000 calls of a built-in inside an expression.
set n 0
set i 0
while {$i < 200000} {
    set n [expr {$n + [string length "abc"]}]
    set i [expr {$i + 1}]
}
puts $n
