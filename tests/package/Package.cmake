# SPDX-License-Identifier: Apache-2.0
# The Debian packages as a user meets them: made with one cpack run from this build, unpacked
# with dpkg -x, and each installed piece checked from there (check-installed.sh); read by
# lintian; installed with apt-get on a bare Debian 12 (bare-system.sh); made twice elsewhere
# and compared byte for byte (reproducible.sh); and the install without a package
# (user-install.sh). Label "package". The checks expect both packages, window included.
# A sanitizer build is no package: its programs name their sources, generated ones in the build
# folder included, for the sanitizers' reports.
if(NOT TARGET orsel OR ORSEL_SANITIZE)
  return()
endif()

set(ORSEL_PACKAGE_TEST_DIR ${CMAKE_BINARY_DIR}/package-test)
add_test(NAME package.build
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/build-package.sh ${CMAKE_BINARY_DIR}
                 ${ORSEL_PACKAGE_TEST_DIR})
# cpack and cmake --install both write the build folder's install manifests.
set_tests_properties(package.build PROPERTIES
  FIXTURES_SETUP orsel_package LABELS package TIMEOUT 300 RESOURCE_LOCK orsel_install_manifest)

foreach(check run files packages hardening lintian metainfo desktop mime man completion kate vim
        window-file)
  add_test(NAME package.${check}
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check-installed.sh ${check}
                   ${ORSEL_PACKAGE_TEST_DIR})
  set_tests_properties(package.${check} PROPERTIES
    FIXTURES_REQUIRED orsel_package LABELS package TIMEOUT 120)
endforeach()

# apt-get into a debootstrap tree: minutes without the cached tree, bounded by the timeout.
add_test(NAME package.bare-system
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/bare-system.sh ${ORSEL_PACKAGE_TEST_DIR})
set_tests_properties(package.bare-system PROPERTIES
  FIXTURES_REQUIRED orsel_package LABELS package TIMEOUT 600 SKIP_RETURN_CODE 77)

# Two more builds of the programs, each a minute or two on two cores.
add_test(NAME package.reproducible
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/reproducible.sh ${CMAKE_SOURCE_DIR}
                 ${CMAKE_BINARY_DIR}/package-reproducible)
set_tests_properties(package.reproducible PROPERTIES
  LABELS package TIMEOUT 900 SKIP_RETURN_CODE 77 PROCESSORS 4)

add_test(NAME package.user-install
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/user-install.sh ${CMAKE_BINARY_DIR}
                 ${CMAKE_BINARY_DIR}/package-user-install)
set_tests_properties(package.user-install PROPERTIES
  LABELS package TIMEOUT 300 RESOURCE_LOCK orsel_install_manifest)

add_test(NAME package.release-settings
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/release-settings.sh ${CMAKE_SOURCE_DIR}
                 ${CMAKE_BINARY_DIR}/package-release-settings)
set_tests_properties(package.release-settings PROPERTIES LABELS package TIMEOUT 300)
