// SPDX-License-Identifier: Apache-2.0
// The INI text of the configuration files, in the form that Qt's QSettings (IniFormat) reads
// and writes. Earlier versions of the interpreter wrote these files through QSettings, so the
// same text keeps their users' files working and lets such a version still read what this one
// writes: the lexical rules (quotes, escapes, ";" comments, continued lines), the "%XX" and
// "%UXXXX" escapes of names, the "@" forms of values and the sorted order of the output all
// follow that format.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform::ini {

// The settings of one file. Names and values are UTF-8. A setting is named by a section (the
// INI group; empty for the keys of [General] and those before the first group) and a key inside
// it, in which "/" separates sub-keys (written "\" in the file).
class Document {
public:
    // Reads INI text. Lines that do not parse are skipped, as QSettings skips them; of a
    // setting given twice the last one counts.
    static Document Parse(std::string_view text);
    // The INI text of the settings, sections and keys in sorted order. Values that were read
    // and not changed are written as they were read.
    std::string Text() const;

    // The value of a setting; nothing when there is none or it is stored as "@Invalid()".
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    void SetValue(std::string_view section, std::string_view key, std::string_view value);
    // Removes the setting `key` of the section and every setting below it ("key/..."); false
    // when there was none.
    bool Remove(std::string_view section, std::string_view key);
    std::size_t Size() const { return values_.size(); }

private:
    using NameView = std::pair<std::string_view, std::string_view>;
    struct Name {
        std::string section, key;
    };
    struct ByName {
        using is_transparent = void;
        static NameView View(const Name& n) { return {n.section, n.key}; }
        static NameView View(const NameView& n) { return n; }
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            return View(a) < View(b);
        }
    };
    // A setting as the file writes it: the escaped key and the value (escaped, maybe quoted).
    struct Written {
        std::string key, value;
    };
    void Store(std::string_view fullName, std::string_view value);
    void Store(Name name, std::string value);

    std::map<Name, Written, ByName> values_;
};

// A name (section or key) as the file writes it: "/" becomes "\", letters, digits, "_", "-"
// and "." stay, every other character becomes %XX (up to U+00FF) or %UXXXX.
std::string EscapedName(std::string_view name);
std::string UnescapedName(std::string_view written);

// A value as the file writes it, quoted where needed. A value holding code 0 is written in
// the "@String(...)" form, one starting with "@" gets a second "@".
std::string EscapedValue(std::string_view value);
// The text a written value stands for; nothing for "@Invalid()". A list (values separated by
// unquoted commas) reads as its items joined by ", "; the binary "@Variant(...)" and
// "@DateTime(...)" forms and the geometry forms read as the empty text.
std::optional<std::string> UnescapedValue(std::string_view written);

}  // namespace platform::ini
