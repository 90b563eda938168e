# SPDX-License-Identifier: Apache-2.0
# A file of two lines read and run 20,000 times.
set m 0
set s 0
set i 0
while {$i < 20000} {
    source modul-body.tcl
    incr i
}
puts $s
