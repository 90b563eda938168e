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

# The hardening of Debian's own builds, from dpkg-buildflags (with hardening=+all: fortified
# functions, stack protector, full RELRO with BIND_NOW), for every optimised build, so that the
# tests run what a package ships. Optimisation and debug information stay the build type's.
# Not with the sanitizers: they bring their own checks, and fortification needs optimisation.
option(ORSEL_HARDENING "Build with the hardening flags of dpkg-buildflags" ON)
if(ORSEL_HARDENING AND NOT ORSEL_SANITIZE AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  find_program(ORSEL_DPKG_BUILDFLAGS dpkg-buildflags)
  if(NOT ORSEL_DPKG_BUILDFLAGS)
    message(WARNING "No dpkg-buildflags (Debian's dpkg-dev): building without its hardening")
  endif()
endif()
if(ORSEL_DPKG_BUILDFLAGS AND ORSEL_HARDENING AND NOT ORSEL_SANITIZE
   AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${ORSEL_DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    # Its prefix map names the folder cmake ran in: the maps below replace it.
    list(FILTER flags EXCLUDE REGEX "^(-g|-O[0-9s]?|-f(file|debug|macro)-prefix-map=.*)$")
    if(kind STREQUAL "LDFLAGS")
      add_link_options(${flags})
    else()
      add_compile_options(${flags})
    endif()
  endforeach()
endif()

# Reproducible builds: the folders of the sources and of the build reach neither the debug
# information nor __FILE__, so two builds of one commit in two folders give the same bytes.
# The build folder comes last: it may lie inside the sources, and the last matching map wins.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.
                    -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
# moc's code includes each header by its path below an include folder, not by a path relative
# to the build folder, which would differ where the build folder lies elsewhere in the tree.
set(CMAKE_AUTOMOC_PATH_PREFIX ON)
