// SPDX-License-Identifier: Apache-2.0
#include "values/ScanMemo.h"

#include "values/Compiler.h"
#include "values/Expression.h"

namespace values {

state::ScannedExpression* FindScanned(Interpreter& in, std::string_view text) {
    auto& entries = in.ScanMemo.Entries;
    if (entries.empty()) return nullptr;
    const auto it = entries.find(text);
    return it == entries.end() ? nullptr : &it->second;
}

bool WorthRecording(Interpreter& in, std::string_view text) {
    const std::size_t hash = state::ScanMemo::Hash{}(text);
    std::size_t& seen = in.ScanMemo.SeenOnce[hash % in.ScanMemo.SeenOnce.size()];
    if (seen == hash) return true;
    seen = hash;
    return false;
}

state::ScannedExpression& KeepScan(Interpreter& in, std::string_view text) {
    auto& entries = in.ScanMemo.Entries;
    if (entries.size() >= state::ScanMemo::kMaxEntries) entries.clear();
    return entries.try_emplace(std::string(text)).first->second;
}

bool CarryScanOver(state::ScanSlot& slot, std::string_view text, std::size_t at,
                   std::size_t oldLength, std::size_t newLength) {
    if (!slot.Scanned) {
        const bool unreplayable = slot.Unreplayable;  // and so is the new text
        slot = {};
        slot.Unreplayable = unreplayable;
        return unreplayable;
    }
    state::ScannedExpression& form = *slot.Scanned;
    const std::size_t oldEnd = at + oldLength;
    const auto moved = [&](std::size_t position) { return position + newLength - oldLength; };
    for (state::ScanStep& step : form.steps) {
        if (step.start == state::ScanStep::kNotAToken) continue;
        const std::size_t end = step.start + step.length;
        if (end <= at) continue;
        if (step.start >= oldEnd) {
            step.start = static_cast<std::uint32_t>(moved(step.start));
            continue;
        }
        if (step.start > at || end < oldEnd || moved(end) > text.size()) {
            slot = {};  // a token holding part of the run: not a course this knows
            return false;
        }
        Retoken(step, text.substr(step.start, moved(end) - step.start));
    }
    // An error at the run's first character stays there; one after it moves with the text.
    if (const auto error = static_cast<std::size_t>(form.errorPosition); error != 0) {
        if (error - 1 >= oldEnd) {
            form.errorPosition = static_cast<int>(moved(error));
        } else if (error - 1 > at) {
            slot = {};
            return false;
        }
    }
    DecideShortcuts(form);
    return true;
}

}  // namespace values
