# SPDX-License-Identifier: Apache-2.0
# Installation, in two components that are the two Debian packages (cmake/Package.cmake):
#   runner  orsel-run, the desktop module, their manual page, bash completion, the editors'
#           syntax files, the documentation and examples: nothing of a GUI toolkit
#   window  orsel, its manual page and completion, the menu entry, icon, the text/x-orsel
#           file type and the software-centre metainfo
# all under the GNU install folders. Nothing installed reads the build folder: the programs
# find what they need beside their own executable or in the XDG folders.
#
# Without a package: cmake --install build --prefix ~/.local [--strip], and
# cmake --build build --target uninstall removes what that installed (cmake/Uninstall.cmake).

include(GNUInstallDirs)
# The documentation folders are named after the packages.
set(ORSEL_RUNNER_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/orsel-run)
set(ORSEL_WINDOW_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/orsel)
set(ORSEL_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package)

# Who and where, for the packages, their changelogs and the metainfo: set by the build that
# makes a release; such a build (ORSEL_RELEASE=ON) refuses the placeholders.
set(ORSEL_MAINTAINER "Orsel developers <orsel@example.org>"
    CACHE STRING "The maintainer of the packages: name <address>")
set(ORSEL_HOMEPAGE "https://orsel.example.org/" CACHE STRING "The project's web site")
option(ORSEL_RELEASE "A release build: the maintainer and the homepage must be real" OFF)
foreach(setting ORSEL_MAINTAINER ORSEL_HOMEPAGE)
  if(ORSEL_RELEASE AND ${setting} MATCHES "example\\.(org|com|net)")
    message(FATAL_ERROR "${setting} is the placeholder '${${setting}}': a release build "
                        "names the real one (-D${setting}=...)")
  endif()
endforeach()
if(NOT ORSEL_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<> ]+>$")
  message(FATAL_ERROR "ORSEL_MAINTAINER '${ORSEL_MAINTAINER}' is not 'Name <address>'")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/Manual.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Syntax.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/News.cmake)

# The installed file's path, for code that runs when installing.
function(orsel_installed_path variable folder name)
  if(IS_ABSOLUTE "${folder}")
    set(${variable} "\$ENV{DESTDIR}${folder}/${name}" PARENT_SCOPE)
  else()
    set(${variable} "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${folder}/${name}" PARENT_SCOPE)
  endif()
endfunction()

# A program or module; with --strip (as cpack does) it also loses the sections Debian's
# packages strip (.comment, the compiler's version, and .note), as dh_strip does.
function(orsel_install_binary target kind folder component)
  install(TARGETS ${target} ${kind} DESTINATION ${folder} COMPONENT ${component})
  orsel_installed_path(file "${folder}" $<TARGET_FILE_NAME:${target}>)
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
        --remove-section=.note \"${file}\" COMMAND_ERROR_IS_FATAL ANY)
    endif()" COMPONENT ${component})
endfunction()

orsel_install_binary(orsel-run RUNTIME ${CMAKE_INSTALL_BINDIR} runner)
orsel_install_binary(orsel-desktop LIBRARY ${CMAKE_INSTALL_LIBDIR}/orsel runner)
if(TARGET orsel)
  orsel_install_binary(orsel RUNTIME ${CMAKE_INSTALL_BINDIR} window)
endif()

# Documentation files larger than 4 kB are installed compressed, as Debian's policy asks
# (gzip -n: no name or time in the header). Made at configure time; a change configures again.
function(orsel_install_docs folder component)
  foreach(source ${ARGN})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    file(SIZE ${source} size)
    if(size GREATER 4096)
      file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR} ${source})
      set(copy ${ORSEL_PACKAGE_DIR}/doc/${name})
      configure_file(${source} ${copy} COPYONLY)
      execute_process(COMMAND ${ORSEL_GZIP} -9 -n -f ${copy} COMMAND_ERROR_IS_FATAL ANY)
      install(FILES ${copy}.gz DESTINATION ${folder} COMPONENT ${component})
    else()
      install(FILES ${source} DESTINATION ${folder} COMPONENT ${component})
    endif()
  endforeach()
endfunction()

file(GLOB ORSEL_DOCS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/*.md)
file(GLOB ORSEL_EXAMPLES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/examples/*)
orsel_install_docs(${ORSEL_RUNNER_DOCDIR} runner ${CMAKE_SOURCE_DIR}/README.md ${ORSEL_DOCS})
orsel_install_docs(${ORSEL_RUNNER_DOCDIR}/examples runner ${ORSEL_EXAMPLES})

# Each package's copyright (Debian's machine-readable format) and changelog (from NEWS.md).
configure_file(data/copyright.in ${ORSEL_PACKAGE_DIR}/copyright @ONLY)
install(FILES ${ORSEL_PACKAGE_DIR}/copyright ${ORSEL_CHANGELOG}
        DESTINATION ${ORSEL_RUNNER_DOCDIR} COMPONENT runner)
if(TARGET orsel)
  install(FILES ${ORSEL_PACKAGE_DIR}/copyright ${ORSEL_CHANGELOG}
          DESTINATION ${ORSEL_WINDOW_DOCDIR} COMPONENT window)
endif()

# Each program's manual page goes with the program.
install(FILES ${ORSEL_MAN_DIR}/orsel-run.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT runner)
if(TARGET orsel)
  install(FILES ${ORSEL_MAN_DIR}/orsel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
          COMPONENT window)
endif()

# Desktop entries name the installed programs by their full paths: KWin grants the Wayland
# protocols of X-KDE-Wayland-Interfaces to the executable that an entry's Exec names. The
# prefix is known only when installing (cpack installs to /usr), so they are made then. The
# runner's entry, for a terminal, is the runner's: it carries the grant for orsel-run.
if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
  set(ORSEL_INSTALLED_BINDIR "${CMAKE_INSTALL_BINDIR}")
else()
  set(ORSEL_INSTALLED_BINDIR "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}")
endif()
set(ORSEL_DESKTOP_ENTRIES "orsel-run runner")
if(TARGET orsel)
  list(APPEND ORSEL_DESKTOP_ENTRIES "orsel window")
endif()
foreach(pair IN LISTS ORSEL_DESKTOP_ENTRIES)
  separate_arguments(pair UNIX_COMMAND "${pair}")
  list(GET pair 0 entry)
  list(GET pair 1 component)
  set(made ${CMAKE_BINARY_DIR}/share/applications/${entry}.desktop)
  install(CODE "set(ORSEL_BINDIR \"${ORSEL_INSTALLED_BINDIR}\")
    configure_file(\"${CMAKE_SOURCE_DIR}/data/${entry}.desktop.in\" \"${made}\" @ONLY)"
    COMPONENT ${component})
  install(FILES ${made} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
          COMPONENT ${component})
endforeach()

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
# bash-completion loads a command's completion from the file of its name; both programs take
# the same options.
install(FILES data/completion/orsel-run.bash DESTINATION ${ORSEL_COMPLETION_DIR}
        RENAME orsel-run COMPONENT runner)
if(TARGET orsel)
  install(FILES data/completion/orsel-run.bash DESTINATION ${ORSEL_COMPLETION_DIR}
          RENAME orsel COMPONENT window)
endif()

install(FILES ${ORSEL_SYNTAX_KATE}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/org.kde.syntax-highlighting/syntax COMPONENT runner)
install(FILES ${ORSEL_SYNTAX_VIM} DESTINATION ${CMAKE_INSTALL_DATADIR}/vim/vimfiles/syntax
        COMPONENT runner)
install(FILES ${ORSEL_FTDETECT_VIM} DESTINATION ${CMAKE_INSTALL_DATADIR}/vim/vimfiles/ftdetect
        COMPONENT runner)

if(TARGET orsel)
  install(FILES data/orsel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          COMPONENT window)
  install(FILES data/orsel-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
          RENAME orsel.xml COMPONENT window)

  # The software-centre entry, named by its id.
  string(REGEX REPLACE "^[a-z]+://([^/:]+).*$" "\\1" host "${ORSEL_HOMEPAGE}")
  string(REPLACE "." ";" host "${host}")
  list(REVERSE host)
  list(JOIN host "." host)
  set(ORSEL_APPSTREAM_ID "" CACHE STRING
      "The AppStream id of the window (empty: the homepage's host name reversed)")
  if(NOT ORSEL_APPSTREAM_ID)
    set(ORSEL_APPSTREAM_ID ${host})
  endif()
  string(REGEX REPLACE "^.*<(.*)>$" "\\1" ORSEL_MAINTAINER_ADDRESS "${ORSEL_MAINTAINER}")
  set(ORSEL_METAINFO ${ORSEL_PACKAGE_DIR}/${ORSEL_APPSTREAM_ID}.metainfo.xml)
  configure_file(data/orsel.metainfo.xml.in ${ORSEL_METAINFO} @ONLY)
  install(FILES ${ORSEL_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
          COMPONENT window)

  # Installed by hand, not by a package (whose triggers do it), the file type and the menu
  # entry count only once the MIME and desktop databases of the prefix are made again.
  set(data "${CMAKE_INSTALL_DATADIR}")
  if(NOT IS_ABSOLUTE "${data}")
    set(data "\${CMAKE_INSTALL_PREFIX}/${data}")
  endif()
  install(CODE "set(ORSEL_MIME_DIR \"${data}/mime\")
    set(ORSEL_APPLICATIONS_DIR \"${data}/applications\")
    include(\"${CMAKE_CURRENT_LIST_DIR}/DesktopDatabases.cmake\")" COMPONENT window)
endif()

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DORSEL_MANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -P ${CMAKE_CURRENT_LIST_DIR}/Uninstall.cmake
  COMMENT "Removing the files the last cmake --install of this build folder installed"
  VERBATIM)

include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)
