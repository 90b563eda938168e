# SPDX-License-Identifier: Apache-2.0
# The release history, read from NEWS.md at configure time (a changed NEWS.md configures
# again). Its newest release must be the project's version. It gives
#   ORSEL_CHANGELOG          build/package/changelog.gz, Debian's changelog format (gzip -9n)
#   ORSEL_RELEASE_DATE       the newest release's date, YYYY-MM-DD
#   ORSEL_RELEASE_EPOCH      that date at midnight UTC, in seconds
#   ORSEL_METAINFO_RELEASES  the <release> elements of the AppStream metainfo
# NEWS.md:  "## VERSION (YYYY-MM-DD)", then items "- text" whose further lines are indented by
# two blanks; lines within 76 characters, so that the changelog's stay within 80.
set(ORSEL_NEWS ${CMAKE_SOURCE_DIR}/NEWS.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ORSEL_NEWS})
find_program(ORSEL_DATE date REQUIRED)

function(orsel_news_fail line message)
  message(FATAL_ERROR "NEWS.md: ${message}: '${line}'")
endfunction()

# Closes the item being read: into the changelog lines and the metainfo list.
macro(orsel_news_end_item)
  if(item)
    string(REPLACE "&" "&amp;" item "${item}")
    string(REPLACE "<" "&lt;" item "${item}")
    string(REPLACE ">" "&gt;" item "${item}")
    string(APPEND items_xml "          <li>${item}</li>\n")
    set(item "")
  endif()
endmacro()

# Closes the release being read.
macro(orsel_news_end_release)
  orsel_news_end_item()
  if(version)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${ORSEL_DATE} -u -R -d ${date}
                    OUTPUT_VARIABLE stamp OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    string(APPEND changelog "\n -- ${ORSEL_MAINTAINER}  ${stamp}\n")
    string(APPEND ORSEL_METAINFO_RELEASES
      "    <release version=\"${version}\" date=\"${date}\">\n"
      "      <description>\n        <ul>\n${items_xml}        </ul>\n      </description>\n"
      "    </release>\n")
    set(items_xml "")
  endif()
endmacro()

file(STRINGS ${ORSEL_NEWS} news_lines ENCODING UTF-8)
set(version "")
set(item "")
set(items_xml "")
set(changelog "")
set(ORSEL_METAINFO_RELEASES "")
set(ORSEL_RELEASE_DATE "")
foreach(line IN LISTS news_lines)
  if(line MATCHES "^## ([0-9][0-9.]*) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
    orsel_news_end_release()
    set(version ${CMAKE_MATCH_1})
    set(date ${CMAKE_MATCH_2})
    if(NOT ORSEL_RELEASE_DATE)
      if(NOT version STREQUAL PROJECT_VERSION)
        orsel_news_fail("${line}" "the newest release is not ${PROJECT_VERSION}")
      endif()
      set(ORSEL_RELEASE_DATE ${date})
    endif()
    if(changelog)
      string(APPEND changelog "\n")
    endif()
    string(APPEND changelog "orsel (${version}) unstable; urgency=medium\n\n")
  elseif(NOT version)
    continue()
  elseif(line MATCHES "^## ")
    orsel_news_fail("${line}" "a release heading is '## VERSION (YYYY-MM-DD)'")
  elseif(line MATCHES "^- (.+)$")
    orsel_news_end_item()
    set(item "${CMAKE_MATCH_1}")
    string(APPEND changelog "  * ${CMAKE_MATCH_1}\n")
  elseif(item AND line MATCHES "^  ([^ ].*)$")
    string(APPEND item " ${CMAKE_MATCH_1}")
    string(APPEND changelog "    ${CMAKE_MATCH_1}\n")
  elseif(NOT line STREQUAL "")
    orsel_news_fail("${line}" "a release holds only items '- text'")
  endif()
  string(LENGTH "${line}" length)
  if(length GREATER 76)
    orsel_news_fail("${line}" "a line longer than 76 characters")
  endif()
endforeach()
orsel_news_end_release()
if(NOT ORSEL_RELEASE_DATE)
  message(FATAL_ERROR "NEWS.md names no release")
endif()

execute_process(COMMAND ${ORSEL_DATE} -u -d ${ORSEL_RELEASE_DATE} +%s
                OUTPUT_VARIABLE ORSEL_RELEASE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)

set(ORSEL_CHANGELOG ${CMAKE_BINARY_DIR}/package/changelog.gz)
file(WRITE ${CMAKE_BINARY_DIR}/package/changelog "${changelog}")
execute_process(COMMAND ${ORSEL_GZIP} -9 -n -f -k ${CMAKE_BINARY_DIR}/package/changelog
                COMMAND_ERROR_IS_FATAL ANY)
