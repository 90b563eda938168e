# SPDX-License-Identifier: Apache-2.0
# The settings store: files written by the version that used QSettings (the unit tests compare
# against them), and process-level tests of writers killed mid-write and of a full disk.
target_compile_definitions(orsel-unit-tests PRIVATE
  ORSEL_SETTINGS_FILES="${CMAKE_CURRENT_SOURCE_DIR}/settings")

add_test(NAME settings.kill
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/settings/kill-test.sh $<TARGET_FILE:orsel-run>)
set_tests_properties(settings.kill PROPERTIES TIMEOUT 120)

add_test(NAME settings.contention
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/settings/contention-test.sh $<TARGET_FILE:orsel-run>)
set_tests_properties(settings.contention PROPERTIES TIMEOUT 180)

# Needs the right to mount a tmpfs; reports itself skipped without it.
add_test(NAME settings.full-disk
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/settings/full-disk-test.sh $<TARGET_FILE:orsel-run>)
set_tests_properties(settings.full-disk PROPERTIES TIMEOUT 60 SKIP_RETURN_CODE 77)

# The version before this store wrote through QSettings; where Qt is at hand (it is for the
# window), a writer of that kind shares the file with this version.
find_package(Qt6 QUIET COMPONENTS Core)
if(Qt6Core_FOUND)
  add_executable(orsel-old-version-writer ${CMAKE_CURRENT_SOURCE_DIR}/settings/old-version-writer.cpp)
  target_link_libraries(orsel-old-version-writer PRIVATE Qt6::Core)
  add_test(NAME settings.old-version
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/settings/old-version-test.sh
                   $<TARGET_FILE:orsel-run> $<TARGET_FILE:orsel-old-version-writer>)
  set_tests_properties(settings.old-version PROPERTIES TIMEOUT 120)
endif()
