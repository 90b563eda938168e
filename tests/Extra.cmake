# SPDX-License-Identifier: Apache-2.0
# Tests of the window (tests/window/): Qt Test programs, one under the offscreen platform and
# one on a real X server (Xvfb) that leaves a screenshot in screenshots/window.png.
if(TARGET orsel_window)
  find_package(Qt6 REQUIRED COMPONENTS Test)

  function(orsel_window_test name source)
    add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/window/${source})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/window)
    target_link_libraries(${name} PRIVATE orsel_window Qt6::Test)
  endfunction()

  orsel_window_test(orsel-window-tests window_test.cpp)
  add_test(NAME window.offscreen COMMAND orsel-window-tests)
  set_tests_properties(window.offscreen PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)

  # A comma-decimal locale: the number cases, and every window test once more.
  orsel_window_test(orsel-window-locale-tests locale_test.cpp)
  add_test(NAME window.locale COMMAND orsel-window-locale-tests)
  set_tests_properties(window.locale PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=ru_RU.UTF-8" TIMEOUT 120)
  add_test(NAME window.offscreen.ru_RU COMMAND orsel-window-tests)
  set_tests_properties(window.offscreen.ru_RU PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=ru_RU.UTF-8" TIMEOUT 300)

  add_test(NAME window.file_size_limit
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window/file-size-limit-test.sh
                   $<TARGET_FILE:orsel>)
  set_tests_properties(window.file_size_limit PROPERTIES TIMEOUT 60)

  # Ten million stored lines and a module that includes itself twice under an address-space
  # limit: the window runs them and does not end.
  add_test(NAME window.memory_limit
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window/memory-limit-test.sh
                   $<TARGET_FILE:orsel>)
  set_tests_properties(window.memory_limit PROPERTIES TIMEOUT 120)

  # Another X client destroys the window: the program ends as when the window is closed.
  add_executable(orsel-destroy-window ${CMAKE_CURRENT_SOURCE_DIR}/window/destroy_window.cpp)
  target_link_libraries(orsel-destroy-window PRIVATE PkgConfig::X11)
  add_test(NAME window.destroyed_by_another_client
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window/with-x-server.sh
                   bash ${CMAKE_CURRENT_SOURCE_DIR}/window/destroyed-window-test.sh
                   $<TARGET_FILE:orsel> $<TARGET_FILE:orsel-destroy-window>)
  set_tests_properties(window.destroyed_by_another_client PROPERTIES TIMEOUT 60)

  orsel_window_test(orsel-window-screenshot screenshot_test.cpp)
  target_link_libraries(orsel-window-screenshot PRIVATE PkgConfig::X11)
  target_compile_definitions(orsel-window-screenshot PRIVATE
    ORSEL_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
  add_test(NAME window.screenshot
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window/with-x-server.sh
                   $<TARGET_FILE:orsel-window-screenshot>)
  set_tests_properties(window.screenshot PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=xcb" TIMEOUT 120)

  add_test(NAME window.no_display
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window/no-display-test.sh $<TARGET_FILE:orsel>)
  set_tests_properties(window.no_display PROPERTIES TIMEOUT 60)

  # The window driven through the X server as a user drives it (tests/window/user_test.cpp).
  orsel_window_test(orsel-window-user-tests user_test.cpp)
  target_sources(orsel-window-user-tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/window/ServerInput.cpp)
  target_link_libraries(orsel-window-user-tests PRIVATE PkgConfig::X11)
  target_compile_definitions(orsel-window-user-tests PRIVATE
    ORSEL_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
  add_test(NAME window.user
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window/with-x-server.sh
                   $<TARGET_FILE:orsel-window-user-tests>)
  set_tests_properties(window.user PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=xcb" TIMEOUT 180)
endif()

# scripts/run.sh: the first build shows its progress, a later start is quiet.
add_test(NAME scripts.run
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/run-sh-test.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(scripts.run PROPERTIES TIMEOUT 60)
