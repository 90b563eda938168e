// SPDX-License-Identifier: Apache-2.0
#include "platform/KeyNotation.h"

#include <array>
#include <cstdio>

#include "text/CodePage.h"

namespace platform {
namespace {

enum Modifier : unsigned { kCtrl = 1, kAlt = 2, kShift = 4 };

struct NamedKey {
    std::string_view name;    // as written in braces, upper case
    std::string_view keysym;  // the X key name
};

constexpr std::array kNamedKeys = {
    NamedKey{"ENTER", "Return"},
    NamedKey{"TAB", "Tab"},
    NamedKey{"ESC", "Escape"},
    NamedKey{"ESCAPE", "Escape"},
    NamedKey{"BS", "BackSpace"},
    NamedKey{"BKSP", "BackSpace"},
    NamedKey{"BACKSPACE", "BackSpace"},
    NamedKey{"DEL", "Delete"},
    NamedKey{"DELETE", "Delete"},
    NamedKey{"INS", "Insert"},
    NamedKey{"INSERT", "Insert"},
    NamedKey{"HOME", "Home"},
    NamedKey{"END", "End"},
    NamedKey{"PGUP", "Page_Up"},
    NamedKey{"PGDN", "Page_Down"},
    NamedKey{"UP", "Up"},
    NamedKey{"DOWN", "Down"},
    NamedKey{"LEFT", "Left"},
    NamedKey{"RIGHT", "Right"},
    NamedKey{"BREAK", "Break"},
    NamedKey{"CAPSLOCK", "Caps_Lock"},
    NamedKey{"NUMLOCK", "Num_Lock"},
    NamedKey{"SCROLLLOCK", "Scroll_Lock"},
    NamedKey{"PRTSC", "Print"},
    NamedKey{"HELP", "Help"},
};
constexpr int kHighestFunctionKey = 16;

// X key names of the printable ASCII characters other than letters and digits, which are
// their own names.
struct Punctuation {
    char c;
    std::string_view keysym;
};

// clang-format off
constexpr std::array kPunctuation = {
    Punctuation{' ', "space"},      Punctuation{'!', "exclam"},       Punctuation{'"', "quotedbl"},
    Punctuation{'#', "numbersign"}, Punctuation{'$', "dollar"},       Punctuation{'%', "percent"},
    Punctuation{'&', "ampersand"},  Punctuation{'\'', "apostrophe"},  Punctuation{'(', "parenleft"},
    Punctuation{')', "parenright"}, Punctuation{'*', "asterisk"},     Punctuation{'+', "plus"},
    Punctuation{',', "comma"},      Punctuation{'-', "minus"},        Punctuation{'.', "period"},
    Punctuation{'/', "slash"},      Punctuation{':', "colon"},        Punctuation{';', "semicolon"},
    Punctuation{'<', "less"},       Punctuation{'=', "equal"},        Punctuation{'>', "greater"},
    Punctuation{'?', "question"},   Punctuation{'@', "at"},           Punctuation{'[', "bracketleft"},
    Punctuation{'\\', "backslash"}, Punctuation{']', "bracketright"}, Punctuation{'^', "asciicircum"},
    Punctuation{'_', "underscore"}, Punctuation{'`', "grave"},        Punctuation{'{', "braceleft"},
    Punctuation{'|', "bar"},        Punctuation{'}', "braceright"},   Punctuation{'~', "asciitilde"},
};
// clang-format on

bool IsLetterOrDigit(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The X key name of one character: letters and digits themselves, the names above, "Return"
// and "Tab" for the control characters they stand for, and the Unicode form "U0444" for
// everything else.
std::string KeysymOf(char32_t c) {
    if (IsLetterOrDigit(c)) return std::string(1, static_cast<char>(c));
    for (const auto& p : kPunctuation)
        if (static_cast<char32_t>(p.c) == c) return std::string(p.keysym);
    if (c == '\n' || c == '\r') return "Return";
    if (c == '\t') return "Tab";
    char name[16];
    std::snprintf(name, sizeof name, "U%04X", static_cast<unsigned>(c));
    return name;
}

std::string ModifierPrefix(unsigned modifiers) {
    std::string prefix;
    if (modifiers & kCtrl) prefix += "ctrl+";
    if (modifiers & kAlt) prefix += "alt+";
    if (modifiers & kShift) prefix += "shift+";
    return prefix;
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The X key name for a brace name of more than one character, or nothing.
std::optional<std::string> NamedKeysym(std::string_view name) {
    const std::string upper = Upper(name);
    for (const auto& key : kNamedKeys)
        if (key.name == upper) return std::string(key.keysym);
    if (upper.size() >= 2 && upper.size() <= 3 && upper[0] == 'F') {
        int n = 0;
        for (char c : upper.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            n = n * 10 + (c - '0');
        }
        if (upper[1] != '0' && n >= 1 && n <= kHighestFunctionKey) return upper;
    }
    return std::nullopt;
}

// A repeat count in braces: one to four digits.
std::optional<int> RepeatCount(std::string_view digits) {
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

class Parser {
public:
    explicit Parser(std::string_view keys) : keys_(keys) {}

    std::optional<std::vector<KeyAction>> Run() {
        if (!Sequence(0, false)) return std::nullopt;
        return std::move(actions_);
    }

private:
    // Items up to the end, or, in a group, up to and including its ")".
    bool Sequence(unsigned held, bool inGroup) {
        while (pos_ < keys_.size()) {
            if (keys_[pos_] == ')') {
                ++pos_;
                return inGroup;
            }
            if (!Item(held)) return false;
        }
        return !inGroup;
    }

    // Modifiers, then one key, character or group.
    bool Item(unsigned held) {
        unsigned modifiers = held;
        for (; pos_ < keys_.size(); ++pos_) {
            const char c = keys_[pos_];
            if (c == '+')
                modifiers |= kShift;
            else if (c == '^')
                modifiers |= kCtrl;
            else if (c == '%')
                modifiers |= kAlt;
            else
                break;
        }
        if (pos_ >= keys_.size()) return false;
        switch (keys_[pos_]) {
            case '(':
                ++pos_;
                return Sequence(modifiers, true);
            case '{':
                return Braces(modifiers);
            case '~':
                ++pos_;
                Key(modifiers, "Return");
                return true;
            case ')':
            case '}':
                return false;
            default: {
                const long c = text::DecodeUtf8(keys_, pos_);
                if (c < 0) return false;
                Character(modifiers, static_cast<char32_t>(c));
                return true;
            }
        }
    }

    // "{NAME}" or "{NAME count}". The name's first character may be any character, "}"
    // included, so that "{}}" types a closing brace.
    bool Braces(unsigned modifiers) {
        const std::size_t start = pos_ + 1;
        if (start >= keys_.size()) return false;
        std::size_t afterFirst = start;
        const long first = text::DecodeUtf8(keys_, afterFirst);
        if (first < 0) return false;
        const std::size_t close = keys_.find('}', afterFirst);
        if (close == std::string_view::npos) return false;
        std::string_view name = keys_.substr(start, close - start);
        int count = 1;
        if (const std::size_t blank = name.find(' ', afterFirst - start);
            blank != std::string_view::npos) {
            const auto n = RepeatCount(name.substr(blank + 1));
            if (!n) return false;
            count = *n;
            name = name.substr(0, blank);
        }
        pos_ = close + 1;
        if (name.size() == afterFirst - start) {
            for (int i = 0; i < count; ++i) Character(modifiers, static_cast<char32_t>(first));
            return true;
        }
        const auto keysym = NamedKeysym(name);
        if (!keysym) return false;
        for (int i = 0; i < count; ++i) Key(modifiers, *keysym);
        return true;
    }

    void Character(unsigned modifiers, char32_t c) {
        if (modifiers != 0) {
            Key(modifiers, KeysymOf(c));
            return;
        }
        if (actions_.empty() || actions_.back().kind != KeyAction::Kind::Text)
            actions_.push_back({KeyAction::Kind::Text, {}});
        text::AppendUtf8(actions_.back().value, c);
    }

    void Key(unsigned modifiers, std::string_view keysym) {
        actions_.push_back(
            {KeyAction::Kind::Keys, ModifierPrefix(modifiers) + std::string(keysym)});
    }

    std::string_view keys_;
    std::size_t pos_ = 0;
    std::vector<KeyAction> actions_;
};

}  // namespace

std::optional<std::vector<KeyAction>> ParseKeyNotation(std::string_view keys) {
    return Parser(keys).Run();
}

}  // namespace platform
