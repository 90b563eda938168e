# SPDX-License-Identifier: Apache-2.0
# The window: its front end, dialogs, window and session (orsel_window) and the `orsel` program.
find_package(Qt6 REQUIRED COMPONENTS Widgets)

add_library(orsel_window STATIC
  ${CMAKE_SOURCE_DIR}/console/QtText.cpp
  ${CMAKE_SOURCE_DIR}/console/WindowDialogs.cpp
  ${CMAKE_SOURCE_DIR}/console/WindowFrontEnd.cpp
  ${CMAKE_SOURCE_DIR}/console/MainWindow.cpp
  ${CMAKE_SOURCE_DIR}/console/OutputView.cpp
  ${CMAKE_SOURCE_DIR}/console/WindowSettings.cpp
  ${CMAKE_SOURCE_DIR}/console/WindowLanguage.cpp
  ${CMAKE_SOURCE_DIR}/console/WindowHistory.cpp
  ${CMAKE_SOURCE_DIR}/console/WindowTexts.cpp
  ${CMAKE_SOURCE_DIR}/console/WindowSession.cpp)
set_target_properties(orsel_window PROPERTIES AUTOMOC ON)
target_link_libraries(orsel_window PUBLIC orsel_posix Qt6::Widgets)

add_executable(orsel ${CMAKE_SOURCE_DIR}/console/WindowMain.cpp
                     ${CMAKE_SOURCE_DIR}/console/WindowDestroyWatch.cpp)
target_compile_definitions(orsel PRIVATE ORSEL_VERSION="${PROJECT_VERSION}")
target_link_libraries(orsel PRIVATE orsel_window)
