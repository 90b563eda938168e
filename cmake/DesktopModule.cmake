# SPDX-License-Identifier: Apache-2.0
# The desktop module, liborsel-desktop.so: every desktop backend (X11 through Xlib, XTEST and
# libxdo; Wayland through libwayland-client, xkbcommon and, for KDE's layouts, D-Bus). The
# programs load it with dlopen at the first ACTIVE or KEY, so none of them links these
# libraries. It lives at the same place relative to the programs in the build tree and where
# it is installed (cmake/Install.cmake): ORSEL_DESKTOP_MODULE_DIR, relative to the folder of
# the executable.
enable_language(C)
include(GNUInstallDirs)
find_package(PkgConfig REQUIRED)
pkg_check_modules(ORSEL_DESKTOP_LIBS REQUIRED IMPORTED_TARGET
  x11 xtst wayland-client xkbcommon dbus-1)
find_path(XDO_INCLUDE_DIR xdo.h REQUIRED)
find_library(XDO_LIBRARY xdo REQUIRED)
include(${CMAKE_CURRENT_LIST_DIR}/WaylandProtocols.cmake)

file(RELATIVE_PATH ORSEL_DESKTOP_MODULE_DIR ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBDIR}/orsel)
get_filename_component(ORSEL_DESKTOP_MODULE_OUTPUT
  ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${ORSEL_DESKTOP_MODULE_DIR} ABSOLUTE)

# The backends as a static library of position-independent code, so that tests can link the
# parts that need no desktop.
# One folder per backend under platform/desktop/; the module's entry point is the file at its
# top.
file(GLOB ORSEL_DESKTOP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/desktop/*/*.cpp)
add_library(orsel_desktop_parts STATIC ${ORSEL_DESKTOP_SOURCES} ${ORSEL_PROTOCOL_SOURCES})
set_target_properties(orsel_desktop_parts PROPERTIES POSITION_INDEPENDENT_CODE ON
  CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_include_directories(orsel_desktop_parts PUBLIC ${CMAKE_SOURCE_DIR} ${ORSEL_PROTOCOL_DIR}
                           PRIVATE ${XDO_INCLUDE_DIR})
target_link_libraries(orsel_desktop_parts PUBLIC ${XDO_LIBRARY} PkgConfig::ORSEL_DESKTOP_LIBS)

add_library(orsel-desktop MODULE ${CMAKE_SOURCE_DIR}/platform/desktop/DesktopModule.cpp)
target_link_libraries(orsel-desktop PRIVATE orsel_desktop_parts)
set_target_properties(orsel-desktop PROPERTIES
  LIBRARY_OUTPUT_DIRECTORY ${ORSEL_DESKTOP_MODULE_OUTPUT}
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
# One exported symbol, the entry point: the version script hides the template instances that
# the visibility preset leaves to the standard library's own attributes.
set(ORSEL_DESKTOP_EXPORTS ${CMAKE_SOURCE_DIR}/platform/desktop/exports.map)
target_link_options(orsel-desktop PRIVATE
  -Wl,--version-script=${ORSEL_DESKTOP_EXPORTS} -Wl,--exclude-libs,ALL)
set_property(TARGET orsel-desktop APPEND PROPERTY LINK_DEPENDS ${ORSEL_DESKTOP_EXPORTS})

# GNOME Shell's side of the GNOME backend: Orsel's extension, where GNOME Shell looks for
# extensions under the prefix (with the prefix ~/.local, the user's own extension folder).
set(ORSEL_GNOME_EXTENSION_UUID orsel-desktop@orsel.org)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/platform/desktop/gnome/extension/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/gnome-shell/extensions/${ORSEL_GNOME_EXTENSION_UUID}
        COMPONENT runner)

target_compile_definitions(orsel_posix PRIVATE
  ORSEL_DESKTOP_MODULE_DIR="${ORSEL_DESKTOP_MODULE_DIR}")
add_dependencies(orsel_posix orsel-desktop)
