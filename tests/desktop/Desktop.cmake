# SPDX-License-Identifier: Apache-2.0
# Desktop tests (tests/desktop/): the Qt dialogs under the offscreen platform, and window
# activation and keystrokes on a private X server.
add_subdirectory(${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_BINARY_DIR}/desktop)
