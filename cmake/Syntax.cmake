# SPDX-License-Identifier: Apache-2.0
# Syntax highlighting for editors, made from the interpreter's own keyword tables: the
# orsel-keywords tool (linked with the core) fills the templates in data/syntax/. The results
# are laid out under share/ in the build folder as they are installed.
add_executable(orsel-keywords ${CMAKE_SOURCE_DIR}/tools/KeywordsMain.cpp)
target_link_libraries(orsel-keywords PRIVATE orsel_core)

set(ORSEL_SYNTAX_KATE ${CMAKE_BINARY_DIR}/share/org.kde.syntax-highlighting/syntax/orsel.xml)
set(ORSEL_SYNTAX_VIM ${CMAKE_BINARY_DIR}/share/vim/vimfiles/syntax/orsel.vim)
set(ORSEL_FTDETECT_VIM ${CMAKE_BINARY_DIR}/share/vim/vimfiles/ftdetect/orsel.vim)

foreach(pair "orsel.xml.in;${ORSEL_SYNTAX_KATE}" "orsel.vim.in;${ORSEL_SYNTAX_VIM}")
  list(GET pair 0 template)
  list(GET pair 1 output)
  get_filename_component(folder ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND orsel-keywords ${CMAKE_SOURCE_DIR}/data/syntax/${template} ${output}
    DEPENDS orsel-keywords ${CMAKE_SOURCE_DIR}/data/syntax/${template}
    COMMENT "Generating ${template} with the interpreter's keywords")
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/data/syntax/ftdetect-orsel.vim ${ORSEL_FTDETECT_VIM} COPYONLY)
add_custom_target(orsel-syntax ALL DEPENDS ${ORSEL_SYNTAX_KATE} ${ORSEL_SYNTAX_VIM})
