# SPDX-License-Identifier: Apache-2.0
# The language server as editors meet it: through a protocol client of the tests' own, and
# through Neovim's built-in client, headless.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME lsp.protocol
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/protocol-test.py
                 $<TARGET_FILE:orsel-run>)
set_tests_properties(lsp.protocol PROPERTIES TIMEOUT 60)

find_program(ORSEL_NVIM nvim REQUIRED)
add_test(NAME lsp.neovim
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/neovim-test.sh $<TARGET_FILE:orsel-run>)
set_tests_properties(lsp.neovim PROPERTIES TIMEOUT 90)
