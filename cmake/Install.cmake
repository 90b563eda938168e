# SPDX-License-Identifier: Apache-2.0
# Installation: the programs, their manual pages and documentation, the desktop integration
# (menu entries, icon, the text/x-orsel file type), shell completion and editor syntax files,
# all under the GNU install folders; and the Debian package (cmake/Package.cmake).
#
# Nothing installed reads the build folder: the programs find what they need beside their own
# executable or in the XDG folders.

include(GNUInstallDirs)
# The documentation folder is named after the package, not after the project's display name.
set(ORSEL_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/orsel" CACHE PATH "Documentation")

include(${CMAKE_CURRENT_LIST_DIR}/Manual.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Syntax.cmake)

install(TARGETS orsel-run RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET orsel)
  install(TARGETS orsel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES README.md DESTINATION ${ORSEL_DOCDIR})
file(GLOB ORSEL_DOCS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/*.md)
install(FILES ${ORSEL_DOCS} DESTINATION ${ORSEL_DOCDIR})
install(DIRECTORY examples/ DESTINATION ${ORSEL_DOCDIR}/examples)
foreach(page ${ORSEL_MAN_PAGES})
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# Desktop entries name the installed programs by their full paths: KWin grants the Wayland
# protocols of X-KDE-Wayland-Interfaces to the executable that an entry's Exec names. The
# prefix is known only when installing (cpack installs to /usr), so they are made then.
if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
  set(ORSEL_INSTALLED_BINDIR "${CMAKE_INSTALL_BINDIR}")
else()
  set(ORSEL_INSTALLED_BINDIR "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}")
endif()
set(ORSEL_DESKTOP_ENTRIES orsel-run)
if(TARGET orsel)
  list(APPEND ORSEL_DESKTOP_ENTRIES orsel)
endif()
foreach(entry ${ORSEL_DESKTOP_ENTRIES})
  set(made ${CMAKE_BINARY_DIR}/share/applications/${entry}.desktop)
  install(CODE "set(ORSEL_BINDIR \"${ORSEL_INSTALLED_BINDIR}\")
    configure_file(\"${CMAKE_SOURCE_DIR}/data/${entry}.desktop.in\" \"${made}\" @ONLY)")
  install(FILES ${made} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endforeach()
install(FILES data/orsel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES data/orsel-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME orsel.xml)

# bash-completion's own folder, taken relative to its prefix so that it follows ours.
set(ORSEL_COMPLETION_DIR ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  pkg_get_variable(ORSEL_BC_DIR bash-completion completionsdir)
  pkg_get_variable(ORSEL_BC_PREFIX bash-completion prefix)
  if(ORSEL_BC_DIR AND ORSEL_BC_PREFIX)
    string(FIND "${ORSEL_BC_DIR}" "${ORSEL_BC_PREFIX}/" at)
    if(at EQUAL 0)
      string(LENGTH "${ORSEL_BC_PREFIX}/" length)
      string(SUBSTRING "${ORSEL_BC_DIR}" ${length} -1 ORSEL_COMPLETION_DIR)
    endif()
  endif()
endif()
# bash-completion loads a command's completion from the file of its name.
foreach(command orsel-run orsel)
  install(FILES data/completion/orsel-run.bash DESTINATION ${ORSEL_COMPLETION_DIR}
          RENAME ${command})
endforeach()

install(FILES ${ORSEL_SYNTAX_KATE} DESTINATION ${CMAKE_INSTALL_DATADIR}/org.kde.syntax-highlighting/syntax)
install(FILES ${ORSEL_SYNTAX_VIM} DESTINATION ${CMAKE_INSTALL_DATADIR}/vim/vimfiles/syntax)
install(FILES ${ORSEL_FTDETECT_VIM} DESTINATION ${CMAKE_INSTALL_DATADIR}/vim/vimfiles/ftdetect)

include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)
