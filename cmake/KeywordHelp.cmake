# SPDX-License-Identifier: Apache-2.0
# What the language server says of each keyword, from the documentation pages' keyword tables:
# pandoc reads the pages through cmake/keyword-help.lua into generated/lsp/KeywordHelp.h.
find_program(ORSEL_PANDOC pandoc REQUIRED)
set(ORSEL_KEYWORD_PAGES
  ${CMAKE_SOURCE_DIR}/docs/language.md
  ${CMAKE_SOURCE_DIR}/docs/builtins-desktop.md
  ${CMAKE_SOURCE_DIR}/docs/builtins-files-and-clock.md
  ${CMAKE_SOURCE_DIR}/docs/builtins-settings-and-cipher.md
  ${CMAKE_SOURCE_DIR}/docs/builtins-text-and-numbers.md)
list(JOIN ORSEL_KEYWORD_PAGES "," ORSEL_KEYWORD_PAGE_LIST)
set(ORSEL_KEYWORD_HELP ${CMAKE_BINARY_DIR}/generated/lsp/KeywordHelp.h)
add_custom_command(OUTPUT ${ORSEL_KEYWORD_HELP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/lsp
  COMMAND ${ORSEL_PANDOC} -f markdown-smart -t plain
          --lua-filter ${CMAKE_SOURCE_DIR}/cmake/keyword-help.lua
          -M pages=${ORSEL_KEYWORD_PAGE_LIST} ${CMAKE_SOURCE_DIR}/docs/language.md
          -o ${ORSEL_KEYWORD_HELP}
  DEPENDS ${ORSEL_KEYWORD_PAGES} ${CMAKE_SOURCE_DIR}/cmake/keyword-help.lua
  COMMENT "Collecting the keywords' help from the documentation pages")
