# SPDX-License-Identifier: Apache-2.0
# Runs wayland-scanner as `cmake -DSCANNER=... -DMODE=... -DXML=... -DOUT=... -P` and passes on
# what it says, except its warning that a "since" version does not increase: KDE's window list
# description gives it for three requests and events, and the generated code is the same
# either way. Without this the build log would show lines that read like errors.
execute_process(COMMAND ${SCANNER} ${MODE} ${XML} ${OUT}
                RESULT_VARIABLE status ERROR_VARIABLE said)
string(REGEX REPLACE "[^\n]*: warning: since version not increasing\n*" "" said "${said}")
if(said)
  message(NOTICE "${said}")
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "wayland-scanner ${MODE} ${XML} failed (${status})")
endif()
