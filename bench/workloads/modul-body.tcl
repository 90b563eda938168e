# SPDX-License-Identifier: Apache-2.0
# The file that modul-loop.tcl reads and runs on every pass.
set m [expr {$m + 1}]
set s [expr {$s + $m}]
