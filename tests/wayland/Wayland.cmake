# SPDX-License-Identifier: Apache-2.0
# ACTIVE and KEY on real Wayland compositors started by the tests: headless sway (with
# XWayland where a private mount and network namespace can be had) and headless KWin.
add_subdirectory(${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_BINARY_DIR}/wayland)
