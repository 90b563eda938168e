# SPDX-License-Identifier: Apache-2.0
# orsel-run on a pseudo-terminal (tests/terminal/): line editing, history, Ctrl+C and Ctrl+D,
# errors shown once, dialogs answered at the terminal.
add_executable(orsel-terminal-tests ${CMAKE_CURRENT_LIST_DIR}/terminal_test.cpp)
target_link_libraries(orsel-terminal-tests PRIVATE GTest::gtest_main util)
target_include_directories(orsel-terminal-tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
target_compile_definitions(orsel-terminal-tests PRIVATE ORSEL_RUN="$<TARGET_FILE:orsel-run>")
add_dependencies(orsel-terminal-tests orsel-run)
gtest_discover_tests(orsel-terminal-tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT 120)

# orsel-run's standard streams in pipelines: a full disk, a reader that quits early, "-", a
# folder, and SHELL's programs detached from the runner's pipe.
add_test(NAME runner.streams
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/streams-test.sh $<TARGET_FILE:orsel-run>)
set_tests_properties(runner.streams PROPERTIES TIMEOUT 60)
