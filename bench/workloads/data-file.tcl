# SPDX-License-Identifier: Apache-2.0
# A data file of 50,000 lines written, then read back and summed.
set f [open data-file.tmp w]
fconfigure $f -translation crlf
set i 0
while {$i < 50000} {
    puts $f $i
    incr i
}
close $f
set f [open data-file.tmp r]
set s 0
set i 0
while {$i < 50000} {
    gets $f l
    set s [expr {$s + $l}]
    incr i
}
close $f
file delete data-file.tmp
puts $s
