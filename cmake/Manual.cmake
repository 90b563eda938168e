# SPDX-License-Identifier: Apache-2.0
# The manual pages and the --help texts, both from docs/man/PROGRAM.1.md: pandoc turns each
# page into roff (man/PROGRAM.1, and PROGRAM.1.gz to install) and, through cmake/help.lua,
# into generated/console/HEADER, the help text that the program prints.
find_program(ORSEL_PANDOC pandoc REQUIRED)
find_program(ORSEL_GZIP gzip REQUIRED)

set(ORSEL_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(ORSEL_MAN_DIR ${CMAKE_BINARY_DIR}/man)
set(ORSEL_MAN_PAGES)

function(orsel_manual target page header)
  set(source ${CMAKE_SOURCE_DIR}/docs/man/${page}.md)
  set(help ${ORSEL_GENERATED_DIR}/console/${header})
  add_custom_command(OUTPUT ${help}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ORSEL_GENERATED_DIR}/console
    COMMAND ${ORSEL_PANDOC} -f markdown-smart -t plain
            --lua-filter ${CMAKE_SOURCE_DIR}/cmake/help.lua ${source} -o ${help}
    DEPENDS ${source} ${CMAKE_SOURCE_DIR}/cmake/help.lua
    COMMENT "Generating the --help text of ${target}")
  target_sources(${target} PRIVATE ${help})
  target_include_directories(${target} PRIVATE ${ORSEL_GENERATED_DIR})

  set(roff ${ORSEL_MAN_DIR}/${page})
  add_custom_command(OUTPUT ${roff} ${roff}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ORSEL_MAN_DIR}
    COMMAND ${ORSEL_PANDOC} -s -f markdown-smart -t man
            -M "footer=Orsel ${PROJECT_VERSION}" ${source} -o ${roff}
    COMMAND ${ORSEL_GZIP} -9 -n -f -k ${roff}
    DEPENDS ${source}
    COMMENT "Generating the manual page ${page}")
  set(ORSEL_MAN_PAGES ${ORSEL_MAN_PAGES} ${roff} PARENT_SCOPE)
endfunction()

orsel_manual(orsel-run orsel-run.1 RunHelp.h)
if(TARGET orsel)
  orsel_manual(orsel orsel.1 WindowHelp.h)
endif()
add_custom_target(orsel-man ALL DEPENDS ${ORSEL_MAN_PAGES})
