# SPDX-License-Identifier: Apache-2.0
# The Debian packages: one "cpack" in the build folder makes both from the install components,
#   orsel-run_VERSION_ARCH.deb  the runner and all that has no GUI toolkit (component runner)
#   orsel_VERSION_ARCH.deb      the window and its desktop integration (component window)
# Their library dependencies are computed by dpkg-shlibdeps from the installed programs; the
# maintainer and the homepage are ORSEL_MAINTAINER and ORSEL_HOMEPAGE (cmake/Install.cmake).
# cmake/PackageConfig.cmake.in runs at cpack time: it dates the files from the commit and
# refuses every generator but DEB.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orsel)
set(CPACK_PACKAGE_VENDOR "Orsel")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${ORSEL_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/PackageConfig.cmake)
configure_file(${CMAKE_CURRENT_LIST_DIR}/PackageConfig.cmake.in ${CPACK_PROJECT_CONFIG_FILE}
               @ONLY)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runner)
if(TARGET orsel)
  list(APPEND CPACK_COMPONENTS_ALL window)
endif()
set(CPACK_COMPONENT_WINDOW_DEPENDS runner)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_RUNNER_PACKAGE_NAME orsel-run)
set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME orsel)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION interpreters)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Both packages come from one source, named orsel as the changelog names it.
set(CPACK_DEBIAN_PACKAGE_SOURCE orsel)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ORSEL_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_RUNNER_PACKAGE_SUGGESTS "bash-completion")
# Qt's own dialog texts (Yes, No, Cancel, Open) in the user's language.
set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS "qt6-translations-l10n")
# CPack would add a postinst and a postrm that only call ldconfig, because the desktop module
# lies under /usr/lib; it is a private module loaded by its path, which ldconfig never sees.
# Naming scripts that do not exist turns CPack's off and adds none.
set(ORSEL_NO_SCRIPTS ${CMAKE_BINARY_DIR}/package-no-scripts)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${ORSEL_NO_SCRIPTS}/postinst ${ORSEL_NO_SCRIPTS}/postrm)

# Debian's descriptions: a summary, then lines of at most 79 characters, paragraphs apart.
string(JOIN "\n" CPACK_DEBIAN_RUNNER_DESCRIPTION
  "line-oriented scripting language with English and Russian keywords"
  "Orsel runs a small scripting language whose keywords exist in English and"
  "in Russian: labels, jumps, blocks, loops and modules, and built-ins for"
  "dialogs, program start, window activation and keystrokes, files and data"
  "files, date and time, persistent settings, mathematics, strings and a text"
  "cipher."
  ""
  "This package holds orsel-run, the interpreter without a window, for"
  "terminals, pipelines and tests (orsel-run --check finds the language's"
  "traps in scripts), its desktop module, the manual page, bash completion,"
  "syntax highlighting for Kate and Vim, and the documentation. It needs no"
  "GUI toolkit.")
string(JOIN "\n" CPACK_DEBIAN_WINDOW_DESCRIPTION
  "desktop interpreter window for the Orsel scripting language"
  "Orsel runs a small scripting language whose keywords exist in English and"
  "in Russian. Its window runs each typed line at once and runs script files,"
  "and its lists show every variable."
  ""
  "This package holds the window, its menu entry and icon, and the"
  "text/x-orsel file type, so that .osl files open in Orsel. The interpreter"
  "itself and its documentation are in the orsel-run package.")

include(CPack)
