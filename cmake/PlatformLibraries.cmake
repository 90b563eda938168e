# Libraries behind the Linux platform: Qt Core for the settings file; the desktop backends
# are a module of their own, loaded when first needed (DesktopModule.cmake).
find_package(Qt6 REQUIRED COMPONENTS Core)
target_link_libraries(orsel_posix PUBLIC Qt6::Core)
include(${CMAKE_CURRENT_LIST_DIR}/DesktopModule.cmake)
