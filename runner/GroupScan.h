// SPDX-License-Identifier: Apache-2.0
// The text of a statement as the group loop works on it: each pass finds the innermost group
// and replaces every copy of it by the group's result. The group found and the replacement are
// those of the plain rules (InnermostGroup, then text::ReplaceAllInPlace on the whole text),
// but a pass costs about the length of the group and its result: the text already scanned is
// kept with the "(" runs that are still open, and the scan goes on where the last group was.
// Only a result with brackets, a group with copies further on or a text the plain rules give
// up on costs a pass over the whole text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace runner {

// The plain rules: the group the language's scan of the text settles on, narrowing from the
// first "(" to the innermost group before the first ")" (text::ScanToken with "(" and ")" from
// position 1, again on what it returned while that holds a "(" and the text has a ")" after
// its first "("), as a view of text. scanPos receives what that scan writes.
std::string_view InnermostGroup(std::string_view text, int& scanPos);

class GroupScan {
public:
    explicit GroupScan(std::string text);

    // True while any "(" is left in the text.
    bool HasOpen() const { return opens_ > 0; }

    // The innermost group's text (valid until Replace or Take). scanPos receives what the scan
    // of the text leaves in the position register, when it writes it.
    std::string_view Next(int& scanPos);

    enum class Outcome {
        Replaced,  // the text changed and may hold more groups
        Stuck,     // nothing changed, or the result brings its own group back
        TooLong    // the text would grow beyond `limit`; it is left as it was
    };
    // Whether the scan had to go over the whole text by the plain rules to find the group Next
    // found. When not, the group begins at GroupBegin() in the text as it now stands, with a
    // "(" before it and a ")" after it.
    bool FoundByPlainRules() const { return plain_; }
    std::size_t GroupBegin() const { return groupBegin_; }

    // Replaces every copy of the group Next found by `result`, as text::ReplaceAllInPlace
    // does on the whole text.
    Outcome Replace(std::string_view result, std::size_t limit);

    // The whole text as it now stands; the scan is over.
    std::string Take();

private:
    // A run of "(" in scanned_ with no ")" after it yet. `far` marks a run more than 1000
    // characters after the one before it: the plain rules give up on such a text.
    struct Run {
        std::size_t begin;
        std::size_t end;
        bool far;
    };
    // A "(" ... ")" with no bracket between, in rest_.
    struct Leaf {
        std::size_t open;
        std::size_t close;
    };

    void Restart(std::string text);
    std::string Whole() const;
    bool MoreCopiesAhead(std::string_view group);
    void IndexLeaves();
    std::string_view NextByPlainRules(int& scanPos);
    Outcome ReplaceByPlainRules(std::string_view group, std::string_view result, std::size_t limit);

    std::string scanned_;  // the text before the scan point
    std::string rest_;     // the text from restPos_ on is the text after the scan point
    std::size_t restPos_ = 0;
    std::size_t opens_ = 0;      // "(" in the whole text
    std::size_t restOpens_ = 0;  // "(" in the rest
    std::vector<Run> runs_;
    std::size_t farRuns_ = 0;
    // The leaves of rest_ not yet scanned, counted by their inner text; built when a long
    // rest with brackets has to be searched for copies of a group.
    bool indexed_ = false;
    std::vector<Leaf> leaves_;
    std::size_t nextLeaf_ = 0;
    std::unordered_map<std::string_view, std::size_t> leafCount_;
    // The group Next found: in scanned_ at [groupBegin_, scanned_.size()) followed by the ")"
    // at restPos_, or, when plain_, the view plainGroup_ of rest_.
    bool plain_ = false;
    std::size_t groupBegin_ = 0;
    std::string_view plainGroup_;
};

}  // namespace runner
