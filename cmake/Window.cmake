# The window: the Qt platform pieces (orsel_qt), the window and its session (orsel_window) and
# the `orsel` program.
find_package(Qt6 REQUIRED COMPONENTS Widgets)

file(GLOB ORSEL_QT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/Qt*.cpp)
add_library(orsel_qt STATIC ${ORSEL_QT_SOURCES})
target_link_libraries(orsel_qt PUBLIC orsel_posix Qt6::Widgets)

add_library(orsel_window STATIC
  ${CMAKE_SOURCE_DIR}/console/MainWindow.cpp
  ${CMAKE_SOURCE_DIR}/console/WindowHistory.cpp
  ${CMAKE_SOURCE_DIR}/console/WindowSession.cpp)
set_target_properties(orsel_window PROPERTIES AUTOMOC ON)
target_link_libraries(orsel_window PUBLIC orsel_qt)

add_executable(orsel ${CMAKE_SOURCE_DIR}/console/WindowMain.cpp)
target_compile_definitions(orsel PRIVATE ORSEL_VERSION="${PROJECT_VERSION}")
target_link_libraries(orsel PRIVATE orsel_window)
