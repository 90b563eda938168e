# SPDX-License-Identifier: Apache-2.0
# Runs a workload script as the body of a procedure, where Tcl keeps variables in local slots:
# tclsh in-proc.tcl WORKLOAD.tcl
set f [open [lindex $argv 0]]
set body [read $f]
close $f
proc main {} $body
main
