// SPDX-License-Identifier: Apache-2.0
#include "runner/GroupScan.h"

#include <algorithm>

#include "text/Primitives.h"

namespace runner {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

// How far text::ScanToken looks for the opening delimiter before it gives up.
constexpr std::size_t kOpenReach = 1000;

// A rest this short is searched for copies of a group as it stands; a longer one is indexed.
constexpr std::size_t kSearchedRest = 4096;

// text::ScanToken(s, start = 1, "(", ")", scanPos) as a view of s. closeAhead is false when s
// is known to hold no ")", which spares the search for one.
std::string_view GroupStep(std::string_view s, bool closeAhead, int& scanPos) {
    const std::size_t len = s.size();
    if (len == 0) {
        scanPos = 1;
        return {};
    }
    std::size_t i = 0;
    for (std::size_t tries = 0; s[i] != '(';) {
        ++i;
        if (i + 1 >= len) return {};  // never the last position
        if (++tries > kOpenReach) return {};
    }
    ++i;
    while (i < len && s[i] == '(') ++i;
    const std::size_t close = closeAhead ? s.find(')', i) : kNone;
    if (close != kNone) {
        scanPos = static_cast<int>(close) + 1;
        return s.substr(i, close - i);
    }
    scanPos = 0;
    return i < len ? s.substr(i) : std::string_view();
}

}  // namespace

std::string_view InnermostGroup(std::string_view text, int& scanPos) {
    const std::size_t first = text.find('(');
    const bool closes = first != kNone && text.find(')', first) != kNone;
    std::string_view t = GroupStep(text, true, scanPos);
    if (!closes) return t;
    // t ends before the first ")", so the later steps find none; each is a suffix of t, and
    // holds a "(" while it starts at or before the last "(" of t.
    const std::size_t lastOpen = t.rfind('(');
    if (lastOpen == kNone) return t;
    const char* const lastOpenAt = t.data() + lastOpen;
    for (;;) {
        const std::string_view next = GroupStep(t, false, scanPos);
        if (next.empty() || next.data() > lastOpenAt) return next;
        t = next;
    }
}

GroupScan::GroupScan(std::string text) {
    Restart(std::move(text));
}

void GroupScan::Restart(std::string text) {
    rest_ = std::move(text);
    restPos_ = 0;
    scanned_.clear();
    opens_ = restOpens_ = static_cast<std::size_t>(std::count(rest_.begin(), rest_.end(), '('));
    runs_.clear();
    farRuns_ = 0;
    indexed_ = false;
    leaves_.clear();
    nextLeaf_ = 0;
    leafCount_.clear();
    plain_ = false;
}

std::string GroupScan::Whole() const {
    std::string whole = scanned_;
    whole.append(rest_, restPos_, kNone);
    return whole;
}

std::string GroupScan::Take() {
    scanned_.append(rest_, restPos_, kNone);
    std::string whole = std::move(scanned_);
    Restart(std::string());
    return whole;
}

std::string_view GroupScan::Next(int& scanPos) {
    plain_ = false;
    for (;;) {
        const std::size_t at = rest_.find_first_of("()", restPos_);
        if (at == kNone) break;
        scanned_.append(rest_, restPos_, at - restPos_);
        restPos_ = at;
        if (rest_[at] == ')') {
            if (!runs_.empty()) {
                if (farRuns_ > 0) break;
                const Run& top = runs_.back();
                groupBegin_ = top.end;
                // The first step of the plain rules writes the position of the ")", later steps
                // search a text with no ")" and write 0; a later step that meets a lone "(" just
                // before the ")" gives up before it writes anything.
                const bool gaveUp = top.begin + 1 == scanned_.size() && runs_.size() > 1;
                const std::size_t steps = runs_.size() - (gaveUp ? 1 : 0);
                scanPos = steps == 1 ? static_cast<int>(scanned_.size()) + 1 : 0;
                return std::string_view(scanned_).substr(groupBegin_);
            }
            scanned_ += ')';  // before the first "(": no group closes here
            ++restPos_;
            continue;
        }
        const std::size_t pos = scanned_.size();
        if (!runs_.empty() && runs_.back().end == pos) {
            ++runs_.back().end;
        } else {
            const std::size_t from = runs_.empty() ? 0 : runs_.back().end;
            const bool far = pos - from > kOpenReach;
            farRuns_ += far ? 1 : 0;
            runs_.push_back({pos, pos + 1, far});
        }
        scanned_ += '(';
        ++restPos_;
        --restOpens_;
    }
    // No ")" closes the open runs, or the plain rules give up on a far run: the whole text.
    Restart(Whole());
    plain_ = true;
    plainGroup_ = InnermostGroup(rest_, scanPos);
    return plainGroup_;
}

void GroupScan::IndexLeaves() {
    indexed_ = true;
    std::size_t open = kNone;
    for (std::size_t i = rest_.find_first_of("()", restPos_ + 1); i != kNone;
         i = rest_.find_first_of("()", i + 1)) {
        if (rest_[i] == '(') {
            open = i;
        } else if (open != kNone) {
            leaves_.push_back({open, i});
            ++leafCount_[std::string_view(rest_).substr(open + 1, i - open - 1)];
            open = kNone;
        }
    }
}

bool GroupScan::MoreCopiesAhead(std::string_view group) {
    if (restOpens_ == 0) return false;
    const std::size_t from = restPos_ + 1;  // after the group's own ")"
    if (!indexed_ && rest_.size() - from <= kSearchedRest) {
        std::string whole = "(";
        whole.append(group);
        whole += ')';
        return rest_.find(whole, from) != kNone;
    }
    if (!indexed_) IndexLeaves();
    // Leaves the scan has passed are no longer ahead.
    for (; nextLeaf_ < leaves_.size() && leaves_[nextLeaf_].open < from; ++nextLeaf_) {
        const Leaf& leaf = leaves_[nextLeaf_];
        --leafCount_[std::string_view(rest_).substr(leaf.open + 1, leaf.close - leaf.open - 1)];
    }
    const auto it = leafCount_.find(group);
    return it != leafCount_.end() && it->second > 0;
}

GroupScan::Outcome GroupScan::Replace(std::string_view result, std::size_t limit) {
    if (plain_) return ReplaceByPlainRules(plainGroup_, result, limit);
    const std::string_view group = std::string_view(scanned_).substr(groupBegin_);
    if (result.find_first_of("()") != kNone || MoreCopiesAhead(group))
        return ReplaceByPlainRules(group, result, limit);
    // The one copy is the group itself: "(" at groupBegin_ - 1 to the ")" at restPos_.
    const std::size_t at = groupBegin_ - 1;
    const std::size_t after = rest_.size() - restPos_ - 1;
    if (at + result.size() + after > limit) return Outcome::TooLong;
    scanned_.resize(at);
    scanned_.append(result);
    ++restPos_;
    --opens_;
    Run& top = runs_.back();
    top.end = at;
    if (top.end == top.begin) {
        farRuns_ -= top.far ? 1 : 0;
        runs_.pop_back();
    }
    return Outcome::Replaced;
}

GroupScan::Outcome GroupScan::ReplaceByPlainRules(std::string_view group, std::string_view result,
                                                  std::size_t limit) {
    std::string whole = "(";
    whole.append(group);
    whole += ')';
    std::string text = Whole();
    if (!text::ReplaceAllWithin(text, whole, result, limit)) return Outcome::TooLong;
    // A result that holds its own group would bring it back after every pass.
    const bool stuck = text == Whole() || result.find(whole) != kNone;
    Restart(std::move(text));
    return stuck ? Outcome::Stuck : Outcome::Replaced;
}

}  // namespace runner
