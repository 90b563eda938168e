# Libraries behind the Linux platform: Qt Core for the settings file, libxdo (X11) for window
# activation and keystrokes.
find_package(Qt6 REQUIRED COMPONENTS Core)
find_package(PkgConfig REQUIRED)
pkg_check_modules(XDO REQUIRED IMPORTED_TARGET libxdo)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
target_link_libraries(orsel_posix PUBLIC Qt6::Core PkgConfig::XDO PkgConfig::X11)
