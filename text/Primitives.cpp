// SPDX-License-Identifier: Apache-2.0
#include "text/Primitives.h"

#include <algorithm>

namespace text {
namespace {

// 1-based position of the first `what` at or after `from` (1-based), 0 when none.
int Find(std::string_view s, std::string_view what, int from) {
    if (from < 1) from = 1;
    if (static_cast<std::size_t>(from - 1) > s.size()) return 0;
    const auto p = s.find(what, from - 1);
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

bool At(std::string_view s, int pos, std::string_view what) {
    if (pos < 1 || static_cast<std::size_t>(pos) - 1 > s.size()) return false;
    return s.compare(static_cast<std::size_t>(pos) - 1, what.size(), what) == 0;
}

std::string Mid(std::string_view s, int pos, int length) {
    if (pos < 1 || length <= 0 || static_cast<std::size_t>(pos) > s.size()) return {};
    return std::string(
        s.substr(static_cast<std::size_t>(pos) - 1, static_cast<std::size_t>(length)));
}

}  // namespace

std::string ScanToken(std::string_view text, int& start, std::string_view open,
                      std::string_view close, int& scanPos) {
    const int len = static_cast<int>(text.size());
    if (start == 0) {
        start = 1;
        while (start <= len && text[start - 1] == ' ') ++start;
        const int pos = close.empty() ? start : Find(text, close, start);
        scanPos = pos;
        if (pos == 0) return {};
        // `start` is read again here: when it is the same variable as scanPos it now holds pos.
        return Mid(text, start, pos - start);
    }
    if (start < 0) start = 1;
    if (start > len) {
        scanPos = start;
        return {};
    }
    if (open.empty() || close.empty()) return {};
    if (!At(text, start, open)) {
        // One step at a time, at most 1000 steps and never onto the last position, as one
        // search; a failed search leaves start where those steps would have stopped.
        const int first = start;
        const std::size_t found = text.find(open, static_cast<std::size_t>(first));
        if (found == std::string_view::npos ||
            static_cast<int>(found) + 1 > std::min(first + 1000, len - 1)) {
            start = first + std::min(std::max(1, len - first), 1001);
            return {};
        }
        start = static_cast<int>(found) + 1;
    }
    const int olen = static_cast<int>(open.size());
    start += olen;
    while (At(text, start, open)) start += olen;
    const int pos = Find(text, close, start);
    std::string result;
    if (pos != 0)
        result = Mid(text, start, pos - start);
    else if (start <= len)
        result = std::string(text.substr(static_cast<std::size_t>(start) - 1));
    scanPos = pos;
    return result;
}

void ReplaceAllInPlace(std::string& s, std::string_view find, std::string_view replacement) {
    ReplaceAllWithin(s, find, replacement, std::string::npos);
}

bool ReplaceAllWithin(std::string& s, std::string_view find, std::string_view replacement,
                      std::size_t limit) {
    if (find.empty()) return s.size() <= limit;
    std::size_t first = s.find(find);
    if (first == std::string::npos) return s.size() <= limit;
    // The language resumes each search at the start of the text just inserted, so an
    // occurrence may begin inside it and run on into what follows. When the replacement itself
    // holds find that would never end: the search then resumes after the inserted text.
    const bool resumeAfter = replacement.find(find) != std::string_view::npos;
    // The result is built in one pass: out, then `pending` (the replacement inserted last,
    // where the next search starts), then s from `next` on.
    std::string out;
    out.reserve(s.size());
    out.append(s, 0, first);
    std::string_view pending = replacement;
    std::size_t next = first + find.size();
    for (;;) {
        bool straddles = false;
        for (std::size_t j = 0; !resumeAfter && j < pending.size(); ++j) {
            const std::size_t inPending = pending.size() - j;
            if (inPending >= find.size()) continue;  // would lie wholly inside the replacement
            const std::size_t rest = find.size() - inPending;
            if (pending.substr(j) == find.substr(0, inPending) &&
                s.compare(next, rest, find.substr(inPending)) == 0) {
                out.append(pending.substr(0, j));
                next += rest;
                straddles = true;
                break;
            }
        }
        if (straddles) continue;  // pending is the replacement again, inserted at the match
        // out only grows into the result, so once it is too long the result is.
        if (out.size() + pending.size() > limit) return false;
        out.append(pending);
        const std::size_t k = s.find(find, next);
        if (k == std::string::npos) break;
        out.append(s, next, k - next);
        next = k + find.size();
    }
    if (out.size() + (s.size() - next) > limit) return false;
    out.append(s, next, std::string::npos);
    s = std::move(out);
    return true;
}

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement) {
    std::string s(text);
    ReplaceAllInPlace(s, find, replacement);
    return s;
}

std::string ReplaceChar(std::string_view text, unsigned char oldCode, unsigned char newCode) {
    std::string s(text);
    if (oldCode == newCode) return s;
    for (char& c : s)
        if (static_cast<unsigned char>(c) == oldCode) c = static_cast<char>(newCode);
    return s;
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace text
