// SPDX-License-Identifier: Apache-2.0
#include "console/ButtonAnswer.h"

#include <array>
#include <charconv>

#include "state/FrontEnd.h"
#include "text/CodePage.h"
#include "text/Primitives.h"

namespace console {
namespace {

using text::operator""_cp;

struct ButtonNames {
    std::string_view english;
    std::string_view russian;  // code page 1251, as Qt's Russian dialogs call the button
};

// Indexed by the button number.
constexpr std::array<ButtonNames, 8> kNames = {{
    {"", ""},
    {"OK", "ОК"_cp},
    {"Cancel", "Отмена"_cp},
    {"Abort", "Прервать"_cp},
    {"Retry", "Повторить"_cp},
    {"Ignore", "Пропустить"_cp},
    {"Yes", "Да"_cp},
    {"No", "Нет"_cp},
}};

}  // namespace

std::string_view ButtonName(int button) {
    return button > 0 && button < static_cast<int>(kNames.size()) ? kNames[button].english : "";
}

std::optional<int> ParseButtonAnswer(std::string_view answer, int style) {
    const std::string typed = text::UpperCase(text::TrimBlanks(text::Utf8ToCp1251(answer)));
    if (typed.empty()) return std::nullopt;
    const auto buttons = state::ButtonSet(style);

    int number = 0;
    const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), number);
    if (error == std::errc() && end == typed.data() + typed.size()) {
        for (const state::Button b : buttons)
            if (b == number) return number;
        return std::nullopt;
    }
    for (const state::Button b : buttons)
        if (typed == text::UpperCase(kNames[b].english) ||
            typed == text::UpperCase(kNames[b].russian))
            return b;
    // One letter: the button whose name, English or Russian, begins with it, if only one does.
    if (typed.size() != 1) return std::nullopt;
    std::optional<int> found;
    for (const state::Button b : buttons) {
        const bool begins = typed[0] == text::UpperCase(kNames[b].english)[0] ||
                            typed[0] == text::UpperCase(kNames[b].russian)[0];
        if (!begins) continue;
        if (found) return std::nullopt;
        found = b;
    }
    return found;
}

int DefaultButton(int style) {
    const auto buttons = state::ButtonSet(style);
    const auto index = static_cast<std::size_t>((style & 0x300) >> 8);
    return index < buttons.size() ? buttons[index] : state::FirstButton(style);
}

std::string ButtonChoices(int style) {
    std::string choices;
    for (const state::Button b : state::ButtonSet(style)) {
        if (!choices.empty()) choices += ", ";
        choices += std::to_string(b) + " " + std::string(kNames[b].english);
    }
    return choices;
}

}  // namespace console
