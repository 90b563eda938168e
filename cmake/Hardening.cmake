# SPDX-License-Identifier: Apache-2.0
# Build modes that keep the code honest: warnings as errors, the address and undefined-behaviour
# sanitizers, and the libFuzzer target (fuzz/, clang only). Included before any target exists,
# so that every target is built the same way.
option(ORSEL_WERROR "Treat compiler warnings as errors" OFF)
option(ORSEL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(ORSEL_FUZZ "Build the libFuzzer target in fuzz/ (needs clang; implies ORSEL_SANITIZE)" OFF)

if(ORSEL_WERROR)
  add_compile_options(-Werror)
endif()

if(ORSEL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ORSEL_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  set(ORSEL_SANITIZE ON)
  # Coverage for the fuzzer in every library; only the fuzz target links libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(ORSEL_SANITIZE)
  # Frame pointers keep the reports' stacks whole. Whether a report ends the run is the
  # environment's choice (ASAN_OPTIONS, UBSAN_OPTIONS=halt_on_error=1 in scripts/ci-extra.sh).
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # GCC's flow analysis under the sanitizers reports uninitialized reads that cannot happen
  # (in <regex> and <functional>); the ordinary build keeps the warning.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
endif()
