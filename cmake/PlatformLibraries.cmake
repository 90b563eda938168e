# SPDX-License-Identifier: Apache-2.0
# Libraries behind the Linux platform: none beyond the C++ library; the desktop backends are a
# module of their own, loaded when first needed (DesktopModule.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/DesktopModule.cmake)
