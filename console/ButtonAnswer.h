// SPDX-License-Identifier: Apache-2.0
// Answers to a message box typed at the terminal or queued with --answer: a button of the box,
// given by its number, by its English or Russian name, or by the first letter of either name
// when no other button of the box shares it; case does not matter ("6", "yes", "Да", "n").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace console {

// The button an answer (UTF-8) names among the buttons of the style's set; nothing when it
// names none of them, or a letter two of them share.
std::optional<int> ParseButtonAnswer(std::string_view answer, int style);

// The box's default button: the one the default-button code (style & 0x300) names, the first
// of the set where the set has no such button.
int DefaultButton(int style);

// "6 Yes, 7 No": the box's buttons with their numbers, for the prompt.
std::string ButtonChoices(int style);

// The English name of a button: "OK" ... "No".
std::string_view ButtonName(int button);

}  // namespace console
