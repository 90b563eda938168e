// SPDX-License-Identifier: Apache-2.0
// The locale's date and time. The formats are LC_TIME's D_FMT and T_FMT, read from a locale
// object of their own (newlocale) so that the process-wide locale stays "C" for the number
// conversions of the interpreter.
#include "platform/posix/PosixClock.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>

#include "platform/posix/PosixSystem.h"
#include "text/CodePage.h"

namespace platform {
namespace {

constexpr const char* kPlainDate = "%d.%m.%Y";
constexpr const char* kPlainTime = "%H:%M:%S";

// The LC_TIME locale name the environment selects, by the POSIX order of precedence.
std::string TimeLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return value;
    }
    return "C";
}

bool IsPlainLocale(std::string_view name) {
    return name == "C" || name == "POSIX" || name.starts_with("C.");
}

// The LC_TIME locale object for the current environment; null where it is C, POSIX or not
// installed. Kept until the environment names another locale.
class TimeLocale {
public:
    ~TimeLocale() { Release(); }

    locale_t Get() {
        const std::string name = TimeLocaleName();
        if (name != name_) {
            Release();
            name_ = name;
            if (!IsPlainLocale(name)) locale_ = newlocale(LC_TIME_MASK, name.c_str(), locale_t{});
        }
        return locale_;
    }

private:
    void Release() {
        if (locale_) freelocale(locale_);
        locale_ = locale_t{};
    }
    std::string name_ = "C";
    locale_t locale_{};
};

TimeLocale& CurrentTimeLocale() {
    static TimeLocale locale;
    return locale;
}

// strftime in the given locale (the C locale when null), converted to code page 1251.
std::string Format(const std::tm& local, const std::string& format, locale_t locale) {
    if (format.empty()) return {};
    char buffer[256];
    const std::size_t n = locale ? strftime_l(buffer, sizeof buffer, format.c_str(), &local, locale)
                                 : std::strftime(buffer, sizeof buffer, format.c_str(), &local);
    const std::string out(buffer, n);
    // Month names and AM/PM marks of a UTF-8 locale may lie outside ASCII.
    return text::FromUtf8OrCp1251(out);
}

std::string LocaleFormat(locale_t locale, nl_item item, const char* plain) {
    if (!locale) return plain;
    const char* format = nl_langinfo_l(item, locale);
    return format && *format ? format : plain;
}

std::tm Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace

std::string WithFullYear(std::string_view dateFormat) {
    std::string out;
    for (std::size_t i = 0; i < dateFormat.size(); ++i) {
        const char c = dateFormat[i];
        if (c != '%' || i + 1 == dateFormat.size()) {
            out += c;
            continue;
        }
        const char conversion = dateFormat[++i];
        if (conversion == 'y')
            out += "%Y";
        else if (conversion == 'D')
            out += "%m/%d/%Y";
        else
            (out += '%') += conversion;
    }
    return out;
}

std::string LocaleDate(const std::tm& local) {
    const locale_t locale = CurrentTimeLocale().Get();
    return Format(local, WithFullYear(LocaleFormat(locale, D_FMT, kPlainDate)), locale);
}

std::string LocaleTime(const std::tm& local) {
    const locale_t locale = CurrentTimeLocale().Get();
    return Format(local, LocaleFormat(locale, T_FMT, kPlainTime), locale);
}

std::string PosixSystem::CurrentDate() {
    return LocaleDate(Now());
}
std::string PosixSystem::CurrentTime() {
    return LocaleTime(Now());
}

}  // namespace platform
