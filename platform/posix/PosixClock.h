// SPDX-License-Identifier: Apache-2.0
// The locale's date and time forms, shared by the clock (DATE, TIME) and the file dates of
// FDATE. The forms come from LC_TIME as the environment names it (LC_ALL, LC_TIME, LANG),
// without changing the program's own locale.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace platform {

// The short date and the long time of a local time, code page 1251. In the C and POSIX
// locales (and where the named locale is not installed): "DD.MM.YYYY" and "HH:MM:SS".
std::string LocaleDate(const std::tm& local);
std::string LocaleTime(const std::tm& local);

// A date format with every two-digit year ("%y", also inside "%D") made four-digit.
std::string WithFullYear(std::string_view dateFormat);

}  // namespace platform
