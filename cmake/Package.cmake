# SPDX-License-Identifier: Apache-2.0
# The Debian package: "cpack -G DEB" in the build folder makes orsel_VERSION_ARCH.deb from the
# install rules. Its dependencies are computed by dpkg-shlibdeps from the installed programs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orsel)
set(CPACK_PACKAGE_VENDOR "Orsel")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "desktop interpreter for a line-oriented scripting language")
# Debian's description: lines of at most 79 characters, paragraphs apart.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Orsel runs a small scripting language whose keywords exist in English and"
  "in Russian. Its window runs each typed line at once and runs script files"
  "with labels, jumps, blocks, loops and modules, and its lists show every"
  "variable. Built-ins give scripts dialogs, program start, window activation"
  "and keystrokes, files and data files, date and time, persistent settings,"
  "mathematics, strings and a text cipher."
  ""
  "The same interpreter runs headless in orsel-run, for terminals, pipelines"
  "and tests; orsel-run --check finds the language's traps in scripts."
  ""
  "Menu entries, the text/x-orsel file type, manual pages, bash completion and"
  "syntax highlighting for Kate and Vim are included.")
set(ORSEL_MAINTAINER "Orsel developers <orsel@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT ${ORSEL_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION interpreters)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion")
# Qt's own dialog texts (Yes, No, Cancel, Open) in the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
