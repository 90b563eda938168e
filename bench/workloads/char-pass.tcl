# SPDX-License-Identifier: Apache-2.0
# A pass over a 100,000-character text, one character at a time, to its length: the letters
# "e" counted.
set t [string repeat "abcdefghij" 10000]
set n [string length $t]
set c 0
set i 0
while {$i < $n} {
    set k [string range $t $i $i]
    if {$k eq "e"} {
        incr c
    }
    incr i
}
puts $c
