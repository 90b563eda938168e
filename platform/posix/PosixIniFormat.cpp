// SPDX-License-Identifier: Apache-2.0
#include "platform/posix/PosixIniFormat.h"

#include <array>
#include <vector>

#include "text/CodePage.h"

namespace platform::ini {
namespace {

// --- UTF-8 and UTF-16 -----------------------------------------------------------------------
// The format's escapes stand for UTF-16 code units, so unescaping works on those.

constexpr char32_t kReplacement = 0xFFFD;

// Code points of UTF-8 text; a malformed byte gives U+FFFD.
template <typename Visit>
void ForEachCodePoint(std::string_view utf8, Visit visit) {
    for (std::size_t i = 0; i < utf8.size();) {
        const long cp = text::DecodeUtf8(utf8, i);
        visit(cp < 0 ? kReplacement : static_cast<char32_t>(cp));
    }
}

void AppendUtf16(std::u16string& out, std::string_view utf8) {
    ForEachCodePoint(utf8, [&](char32_t cp) {
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
        } else {
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    });
}

bool IsHighSurrogate(char16_t u) {
    return u >= 0xD800 && u < 0xDC00;
}
bool IsLowSurrogate(char16_t u) {
    return u >= 0xDC00 && u < 0xE000;
}

std::string ToUtf8(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (IsHighSurrogate(u) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            text::AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[++i] - 0xDC00));
        } else {
            text::AppendUtf8(out, IsHighSurrogate(u) || IsLowSurrogate(u) ? kReplacement : u);
        }
    }
    return out;
}

int HexValue(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    return -1;
}
int OctalValue(char c) {
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

constexpr char kHexUpper[] = "0123456789ABCDEF";
constexpr char kHexLower[] = "0123456789abcdef";

// "\x" and the code in lower-case hex without leading zeros, as the format writes it.
void AppendHexEscape(std::string& out, unsigned code) {
    out += "\\x";
    char digits[8];
    int n = 0;
    do {
        digits[n++] = kHexLower[code & 15];
        code >>= 4;
    } while (code != 0);
    while (n > 0) out += digits[--n];
}

bool StartsWith(std::u16string_view s, std::string_view ascii) {
    if (s.size() < ascii.size()) return false;
    for (std::size_t i = 0; i < ascii.size(); ++i)
        if (s[i] != static_cast<unsigned char>(ascii[i])) return false;
    return true;
}

// Blanks as the format trims them around names and section headers.
bool IsAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsAsciiSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsAsciiSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// --- Lines ----------------------------------------------------------------------------------

enum : unsigned char { kSpace = 1, kSpecial = 2 };
constexpr std::array<unsigned char, 256> kTraits = [] {
    std::array<unsigned char, 256> t{};
    t['\t'] = kSpace;
    t[' '] = kSpace;
    t['\n'] = kSpace | kSpecial;
    t['\r'] = kSpace | kSpecial;
    for (unsigned char c : {'"', ';', '=', '\\'}) t[c] = kSpecial;
    return t;
}();
bool Has(char c, unsigned char trait) {
    return kTraits[static_cast<unsigned char>(c)] & trait;
}

struct Line {
    std::string_view text;
    std::size_t equals = std::string_view::npos;  // the first "=" outside quotes
};

// Reads the next logical line from `pos` on. A line goes on across line ends inside quotes and
// after a backslash; ";" outside quotes starts a comment, and comment lines are skipped.
bool NextLine(std::string_view data, std::size_t& pos, Line& line) {
    const std::size_t n = data.size();
    bool inQuotes = false;
    std::size_t equals = std::string_view::npos;
    std::size_t start = pos;
    while (start < n && Has(data[start], kSpace)) ++start;
    std::size_t i = start;
    bool ended = false;
    while (i < n && !ended) {
        while (i < n && !Has(data[i], kSpecial)) ++i;
        if (i == n) break;
        const char ch = data[i++];
        switch (ch) {
            case '=':
                if (!inQuotes && equals == std::string_view::npos) equals = i - 1;
                break;
            case '\n':
            case '\r':
                if (i == start + 1) {
                    ++start;
                } else if (!inQuotes) {
                    --i;
                    ended = true;
                }
                break;
            case '\\':
                if (i < n) {
                    const char escaped = data[i++];
                    // "\r\n" and "\n\r" after a backslash are one line end.
                    if (i < n && ((escaped == '\n' && data[i] == '\r') ||
                                  (escaped == '\r' && data[i] == '\n')))
                        ++i;
                }
                break;
            case '"':
                inQuotes = !inQuotes;
                break;
            default:  // ';'
                if (i == start + 1) {
                    while (i < n && data[i] != '\n' && data[i] != '\r') ++i;
                    while (i < n && Has(data[i], kSpace)) ++i;
                    start = i;
                } else if (!inQuotes) {
                    --i;
                    ended = true;
                }
                break;
        }
    }
    pos = i;
    line.text = data.substr(start, i - start);
    line.equals = equals == std::string_view::npos ? equals : equals - start;
    return i > start;
}

// The section a header line names: "" for [General], the name after "%" for [%General].
std::string SectionOfHeader(std::string_view line) {
    const std::size_t close = line.find(']');
    const std::string_view inside = Trimmed(
        line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    if (EqualsIgnoringAsciiCase(inside, "general")) return {};
    if (EqualsIgnoringAsciiCase(inside, "%general")) return std::string(inside.substr(1));
    return UnescapedName(inside);
}

std::string HeaderLine(std::string_view section) {
    const std::string escaped = EscapedName(section);
    if (escaped.empty()) return "[General]";
    // A section named "General" must not read back as the keys outside any section. (QSettings
    // writes "[%General]" whatever the case of the name; the case is kept here, which it reads
    // back the same way.)
    if (EqualsIgnoringAsciiCase(escaped, "general")) return "[%" + escaped + "]";
    return "[" + escaped + "]";
}

// --- Values ---------------------------------------------------------------------------------

constexpr std::array<std::pair<char, char>, 11> kEscapes = {{{'a', '\a'},
                                                             {'b', '\b'},
                                                             {'f', '\f'},
                                                             {'n', '\n'},
                                                             {'r', '\r'},
                                                             {'t', '\t'},
                                                             {'v', '\v'},
                                                             {'"', '"'},
                                                             {'?', '?'},
                                                             {'\'', '\''},
                                                             {'\\', '\\'}}};

// A written value taken apart: the text, or the items of a list (values separated by commas
// outside quotes). Blanks around an unquoted item are dropped.
struct Unescaped {
    std::u16string text;
    std::vector<std::u16string> items;
    bool isList = false;
};

class ValueReader {
public:
    explicit ValueReader(std::string_view written) : s_(written) {}

    Unescaped Read() {
        SkipBlanks();
        while (i_ < s_.size()) {
            switch (s_[i_]) {
                case '\\':
                    if (!Escape()) return Finish();
                    break;
                case '"':
                    ++i_;
                    quoted_ = true;
                    inQuotes_ = !inQuotes_;
                    if (!inQuotes_) SkipBlanks();
                    break;
                case ',':
                    if (!inQuotes_) {
                        EndItem();
                        break;
                    }
                    [[fallthrough]];
                default:
                    Chunk();
                    break;
            }
        }
        if (!quoted_) ChopBlanks();
        return Finish();
    }

private:
    void SkipBlanks() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
        chopLimit_ = out_.text.size();
    }
    void ChopBlanks() {
        auto& t = out_.text;
        while (t.size() > chopLimit_ && (t.back() == u' ' || t.back() == u'\t')) t.pop_back();
    }
    // Plain characters up to the next one with a meaning.
    void Chunk() {
        std::size_t j = i_ + 1;
        while (j < s_.size() && s_[j] != '\\' && s_[j] != '"' && s_[j] != ',') ++j;
        std::string_view chunk = s_.substr(i_, j - i_);
        // Like a decoder reading a stream, drop a byte order mark at the very beginning.
        if (!decoded_ && chunk.starts_with("\xEF\xBB\xBF")) chunk.remove_prefix(3);
        decoded_ = true;
        AppendUtf16(out_.text, chunk);
        i_ = j;
    }
    void EndItem() {
        if (!quoted_) ChopBlanks();
        out_.isList = true;
        out_.items.push_back(std::move(out_.text));
        out_.text.clear();
        quoted_ = false;
        ++i_;
        SkipBlanks();
    }
    // Reads the escape at a backslash; false when the text ends inside it.
    bool Escape() {
        if (++i_ >= s_.size()) return false;
        const char ch = s_[i_++];
        for (const auto& [letter, code] : kEscapes) {
            if (ch == letter) {
                out_.text += static_cast<char16_t>(code);
                chopLimit_ = out_.text.size();
                return true;
            }
        }
        if (ch == 'x') {
            if (i_ >= s_.size()) return false;
            if (HexValue(static_cast<unsigned char>(s_[i_])) >= 0)
                return Number(16, [](char c) { return HexValue(static_cast<unsigned char>(c)); });
        } else if (const int first = OctalValue(ch); first >= 0) {
            code_ = static_cast<char16_t>(first);
            return Number(8, OctalValue);
        } else if (ch == '\n' || ch == '\r') {
            // A backslash at the end of a line continues the value on the next one.
            if (i_ < s_.size() && (s_[i_] == '\n' || s_[i_] == '\r') && s_[i_] != ch) ++i_;
        }
        // Any other escaped character is dropped.
        chopLimit_ = out_.text.size();
        return true;
    }
    // The digits of a numeric escape; the code keeps 16 bits, as a UTF-16 unit does.
    template <typename Digit>
    bool Number(int base, Digit digit) {
        if (base == 16) code_ = 0;
        while (i_ < s_.size()) {
            const int d = digit(s_[i_]);
            if (d < 0) break;
            code_ = static_cast<char16_t>(code_ * base + d);
            ++i_;
        }
        out_.text += code_;
        chopLimit_ = out_.text.size();
        return i_ < s_.size();
    }
    Unescaped Finish() {
        if (out_.isList) out_.items.push_back(std::move(out_.text));
        return std::move(out_);
    }

    std::string_view s_;
    std::size_t i_ = 0;
    std::size_t chopLimit_ = 0;
    bool inQuotes_ = false;
    bool quoted_ = false;
    bool decoded_ = false;
    char16_t code_ = 0;
    Unescaped out_;
};

// The number of arguments of a geometry form such as "@Rect(1 2 3 4)".
std::size_t ArgumentCount(std::u16string_view s, std::size_t open) {
    std::size_t count = 0;
    for (std::size_t i = open + 1; i < s.size(); ++i)
        if (s[i] == u' ' || s[i] == u')') ++count;
    return count;
}

// The text a single written value stands for, after its "@" form.
std::optional<std::u16string> ResolveForm(std::u16string_view s) {
    if (!s.starts_with(u'@')) return std::u16string(s);
    if (s.ends_with(u')')) {
        if (StartsWith(s, "@ByteArray(")) {
            // Bytes, each the low half of a unit, then read as UTF-8.
            std::string bytes;
            for (char16_t u : s.substr(11, s.size() - 12))
                bytes += u <= 0xFF ? static_cast<char>(u) : '?';
            std::u16string text;
            AppendUtf16(text, bytes);
            return text;
        }
        if (StartsWith(s, "@String(")) return std::u16string(s.substr(8, s.size() - 9));
        if (StartsWith(s, "@Variant(") || StartsWith(s, "@DateTime(")) return std::u16string();
        if (StartsWith(s, "@Rect(")) {
            if (ArgumentCount(s, 5) == 4) return std::u16string();
        } else if (StartsWith(s, "@Size(")) {
            if (ArgumentCount(s, 5) == 2) return std::u16string();
        } else if (StartsWith(s, "@Point(")) {
            if (ArgumentCount(s, 6) == 2) return std::u16string();
        } else if (s == u"@Invalid()") {
            return std::nullopt;
        }
    }
    if (StartsWith(s, "@@")) s.remove_prefix(1);
    return std::u16string(s);
}

// A list reads as its items joined by ", "; a list with an item in an "@" form (other than
// "@@") holds values of other kinds and reads as the empty text.
std::u16string JoinList(std::vector<std::u16string> items) {
    for (auto& item : items) {
        if (item.empty() || item[0] != u'@') continue;
        if (item.size() < 2 || item[1] != u'@') return {};
        item.erase(0, 1);
    }
    std::u16string joined;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) joined += u", ";
        joined += items[i];
    }
    return joined;
}

}  // namespace

std::string EscapedName(std::string_view name) {
    std::string out;
    out.reserve(name.size() + name.size() / 2);
    auto percent = [&](char32_t unit) {
        if (unit <= 0xFF) {
            out += '%';
        } else {
            out += "%U";
            out += kHexUpper[(unit >> 12) & 15];
            out += kHexUpper[(unit >> 8) & 15];
        }
        out += kHexUpper[(unit >> 4) & 15];
        out += kHexUpper[unit & 15];
    };
    ForEachCodePoint(name, [&](char32_t cp) {
        const bool plain = (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') ||
                           (cp >= '0' && cp <= '9') || cp == '_' || cp == '-' || cp == '.';
        if (cp == '/') {
            out += '\\';
        } else if (plain) {
            out += static_cast<char>(cp);
        } else if (cp < 0x10000) {
            percent(cp);
        } else {
            percent(0xD800 + ((cp - 0x10000) >> 10));
            percent(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    });
    return out;
}

std::string UnescapedName(std::string_view written) {
    std::u16string units;
    AppendUtf16(units, written);
    std::u16string out;
    const std::size_t n = units.size();
    for (std::size_t i = 0; i < n;) {
        const char16_t ch = units[i];
        if (ch == u'\\') {
            out += u'/';
            ++i;
            continue;
        }
        if (ch != u'%' || i == n - 1) {
            out += ch;
            ++i;
            continue;
        }
        std::size_t first = i + 1;
        std::size_t digits = 2;
        if (units[first] == u'U') {
            ++first;
            digits = 4;
        }
        unsigned code = 0;
        bool ok = first + digits <= n;
        for (std::size_t k = 0; ok && k < digits; ++k) {
            const int d = HexValue(units[first + k]);
            ok = d >= 0;
            code = code * 16 + static_cast<unsigned>(d);
        }
        if (!ok) {
            out += u'%';
            ++i;
            continue;
        }
        out += static_cast<char16_t>(code);
        i = first + digits;
    }
    return ToUtf8(out);
}

std::string EscapedValue(std::string_view value) {
    std::string form;
    if (value.find('\0') != std::string_view::npos)
        form = "@String(" + std::string(value) + ")";
    else if (value.starts_with('@'))
        form = "@" + std::string(value);
    else
        form = value;

    std::string out;
    out.reserve(form.size() + 2);
    bool needsQuotes = false;
    // After "\0" or "\xN" a hex digit would read as part of the code, so it is escaped too.
    bool escapeHexDigit = false;
    for (const char c : form) {
        const auto u = static_cast<unsigned char>(c);
        if (c == ';' || c == ',' || c == '=') needsQuotes = true;
        if (escapeHexDigit && HexValue(u) >= 0) {
            AppendHexEscape(out, u);
            continue;
        }
        escapeHexDigit = false;
        switch (c) {
            case '\0':
                out += "\\0";
                escapeHexDigit = true;
                break;
            case '\a':
                out += "\\a";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\v':
                out += "\\v";
                break;
            case '"':
            case '\\':
                out += '\\';
                out += c;
                break;
            default:
                if (u <= 0x1F) {
                    AppendHexEscape(out, u);
                    escapeHexDigit = true;
                } else {
                    out += c;  // UTF-8 bytes and DEL go in as they are
                }
        }
    }
    if (needsQuotes || (!out.empty() && (out.front() == ' ' || out.back() == ' ')))
        return "\"" + out + "\"";
    return out;
}

std::optional<std::string> UnescapedValue(std::string_view written) {
    Unescaped parts = ValueReader(written).Read();
    if (parts.isList) return ToUtf8(JoinList(std::move(parts.items)));
    const std::optional<std::u16string> text = ResolveForm(parts.text);
    if (!text) return std::nullopt;
    return ToUtf8(*text);
}

Document Document::Parse(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    Document doc;
    std::string section;  // "" before the first header
    std::size_t pos = 0;
    Line line;
    while (NextLine(text, pos, line)) {
        if (line.text.starts_with('[')) {
            section = SectionOfHeader(line.text);
            continue;
        }
        if (line.equals == std::string_view::npos) continue;  // not a setting
        const std::string key = UnescapedName(Trimmed(line.text.substr(0, line.equals)));
        doc.Store(section.empty() ? key : section + "/" + key, line.text.substr(line.equals + 1));
    }
    return doc;
}

// A name is split at its first "/": a key "a/b" of [General] is the key "b" of section "a".
void Document::Store(std::string_view fullName, std::string_view value) {
    const std::size_t slash = fullName.find('/');
    if (slash == std::string_view::npos)
        Store(Name{std::string(), std::string(fullName)}, std::string(value));
    else
        Store(Name{std::string(fullName.substr(0, slash)), std::string(fullName.substr(slash + 1))},
              std::string(value));
}

void Document::Store(Name name, std::string value) {
    std::string key = EscapedName(name.key);
    values_.insert_or_assign(std::move(name), Written{std::move(key), std::move(value)});
}

std::string Document::Text() const {
    std::size_t size = 0;
    for (const auto& [name, written] : values_)
        size += written.key.size() + written.value.size() + 2;
    std::string out;
    out.reserve(size + 64);
    const std::string* section = nullptr;
    for (const auto& [name, written] : values_) {
        if (!section || *section != name.section) {
            if (section) out += '\n';
            out += HeaderLine(name.section);
            out += '\n';
            section = &name.section;
        }
        out += written.key;
        out += '=';
        out += written.value;
        out += '\n';
    }
    return out;
}

std::optional<std::string> Document::Value(std::string_view section, std::string_view key) const {
    const auto it = values_.find(NameView{section, key});
    if (it == values_.end()) return std::nullopt;
    return UnescapedValue(it->second.value);
}

void Document::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    const auto it = values_.find(NameView{section, key});
    if (it != values_.end())
        it->second.value = EscapedValue(value);
    else
        Store(Name{std::string(section), std::string(key)}, EscapedValue(value));
}

bool Document::Remove(std::string_view section, std::string_view key) {
    bool removed = false;
    for (auto it = values_.lower_bound(NameView{section, key});
         it != values_.end() && it->first.section == section && it->first.key.starts_with(key);) {
        const std::string& k = it->first.key;
        if (k.size() == key.size() || k[key.size()] == '/') {
            it = values_.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    return removed;
}

}  // namespace platform::ini
