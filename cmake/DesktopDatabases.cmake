# SPDX-License-Identifier: Apache-2.0
# Run by "cmake --install" after the window's files (cmake/Install.cmake) and by the uninstall
# (cmake/Uninstall.cmake): makes the MIME database of ORSEL_MIME_DIR and the desktop database
# of ORSEL_APPLICATIONS_DIR again, so that .osl files are text/x-orsel and open in Orsel at
# once. A package does not need it (dpkg's triggers do it on the target system), nor an
# install into a staging folder (DESTDIR): there the two commands are only printed.
set(commands "update-mime-database \"${ORSEL_MIME_DIR}\""
             "update-desktop-database \"${ORSEL_APPLICATIONS_DIR}\"")
if(CPACK_GENERATOR)
  return()
endif()
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  list(JOIN commands "\n  " commands)
  message(STATUS "Installed into DESTDIR: once in place, make the file type and menu databases "
                 "with\n  ${commands}")
  return()
endif()

set(missing)
foreach(pair "update-mime-database;${ORSEL_MIME_DIR}"
             "update-desktop-database;${ORSEL_APPLICATIONS_DIR}")
  list(GET pair 0 tool)
  list(GET pair 1 folder)
  find_program(ORSEL_${tool} ${tool})
  if(NOT IS_DIRECTORY "${folder}")
    continue()
  endif()
  if(ORSEL_${tool})
    message(STATUS "Updating: ${tool} ${folder}")
    execute_process(COMMAND "${ORSEL_${tool}}" "${folder}" RESULT_VARIABLE failed)
  endif()
  if(NOT ORSEL_${tool} OR failed)
    list(APPEND missing "${tool} \"${folder}\"")
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " missing)
  message(WARNING "Could not update the file type and menu databases; run\n  ${missing}")
endif()
