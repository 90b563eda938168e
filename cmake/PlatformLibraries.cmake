# Libraries behind the Linux platform: libxdo (X11) for window activation and keystrokes.
# Debian's libxdo-dev ships no pkg-config file.
find_package(PkgConfig REQUIRED)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11 xtst)
find_path(XDO_INCLUDE_DIR xdo.h REQUIRED)
find_library(XDO_LIBRARY xdo REQUIRED)
target_include_directories(orsel_posix PRIVATE ${XDO_INCLUDE_DIR})
target_link_libraries(orsel_posix PUBLIC ${XDO_LIBRARY} PkgConfig::X11)
