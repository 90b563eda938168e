# SPDX-License-Identifier: Apache-2.0
# The Debian package as a user meets it: made with cpack from this build, unpacked with dpkg -x,
# and each installed piece checked from there (check-installed.sh). Label "package".
# The checks expect the whole package, window included.
# A sanitizer build is no package: its programs name their sources, generated ones in the build
# folder included, for the sanitizers' reports.
if(NOT TARGET orsel OR ORSEL_SANITIZE)
  return()
endif()

set(ORSEL_PACKAGE_TEST_DIR ${CMAKE_BINARY_DIR}/package-test)
add_test(NAME package.build
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/build-package.sh ${CMAKE_BINARY_DIR}
                 ${ORSEL_PACKAGE_TEST_DIR})
set_tests_properties(package.build PROPERTIES
  FIXTURES_SETUP orsel_package LABELS package TIMEOUT 300)

foreach(check run files desktop mime man completion kate vim window-file)
  add_test(NAME package.${check}
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check-installed.sh ${check}
                   ${ORSEL_PACKAGE_TEST_DIR})
  set_tests_properties(package.${check} PROPERTIES
    FIXTURES_REQUIRED orsel_package LABELS package TIMEOUT 120)
endforeach()
# The sanitizers write the names of the source files they instrument into the programs (no
# prefix map reaches them), generated sources of the build folder among them.
if(ORSEL_SANITIZE)
  set_tests_properties(package.run PROPERTIES ENVIRONMENT "ORSEL_SANITIZED=1")
endif()
