// SPDX-License-Identifier: Apache-2.0
// The program buffer: every stored line's cleaned text and its text as written, where it came
// from, and what it is (state/LineFacts.h) once it runs a second time.
//
// A script of millions of lines is stored whole, so a line costs little beyond its text: the
// texts lie end to end in large blocks that never move, the written text only when it differs
// from the cleaned one; origins are kept as ranges of consecutive lines of one file; facts are
// made only for lines that run again, in an arena whose slots are reused. Lines no jump can
// reach any more can be let go of from the front (runner/LineRunner.cpp decides which): their
// indices stay valid for the lines after them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "state/FrontEnd.h"
#include "state/LineFacts.h"

namespace state {

class StoredLines {
public:
    // The number of lines ever stored: the index the next line gets.
    std::size_t size() const { return first_ + records_.size(); }
    // The first line still held; lines before it have been let go of.
    std::size_t First() const { return first_; }
    bool Holds(std::size_t at) const {
        return (at >= first_ && at < size()) || pinned_.contains(at);
    }

    // Stores a line at the end. Either all of it is stored or, when memory runs out, nothing.
    void Add(std::string_view clean, std::string_view written, const Origin& origin);

    // The cleaned text of a held line; valid as long as the line is held.
    std::string_view operator[](std::size_t at) const;
    // The line as it was written.
    std::string_view Written(std::size_t at) const;
    Origin OriginOf(std::size_t at) const;

    // The facts of a held line, or nullptr when none were kept.
    LineFacts* FactsOf(std::size_t at);
    // Keeps facts for a held line; the reference stays valid as long as the line is held.
    LineFacts& KeepFacts(std::size_t at, LineFacts facts);
    // Every kept fact, for tests and checks.
    std::vector<const LineFacts*> KeptFacts() const;

    // Lets go of every line before `at` but those in `running` (lines whose run has not ended:
    // their text and facts stay where they are until a later call finds them ended). The
    // last block of text, which is still being filled, always stays.
    void LetGoBefore(std::size_t at, const std::vector<int>& running);

private:
    static constexpr std::uint32_t kSameAsClean = 0xFFFFFFFFu;
    static constexpr std::uint32_t kNoFacts = 0;

    struct Record {
        std::uint32_t Block;   // absolute block number
        std::uint32_t Offset;  // of the cleaned text in its block
        std::uint32_t CleanLength;
        std::uint32_t WrittenLength;  // kSameAsClean: the written text is the cleaned one
        std::uint32_t Facts;          // slot + 1 in facts_, kNoFacts for none
    };
    struct Block {
        std::unique_ptr<char[]> Bytes;
        std::size_t Used = 0, Capacity = 0;
        std::size_t FirstLine = 0;  // the first line whose text lies in it
    };
    // A line before first_ kept while it runs.
    struct Pinned {
        Record Line;
        Origin From;
    };
    struct OriginRange {
        std::size_t FirstLine;
        std::uint32_t File;  // index into files_
        int FirstNumber;
    };

    char* Reserve(std::size_t bytes, std::size_t line);
    std::uint32_t FileIndex(const std::string& file);
    const Record& At(std::size_t at) const {
        return at >= first_ ? records_[at - first_] : pinned_.at(at).Line;
    }
    Record& At(std::size_t at) {
        return at >= first_ ? records_[at - first_] : pinned_.at(at).Line;
    }
    const Block& BlockOf(const Record& record) const { return blocks_.at(record.Block); }
    void FreeFacts(Record& record);

    std::size_t first_ = 0;
    std::deque<Record> records_;
    std::map<std::uint32_t, Block> blocks_;  // by absolute number
    std::uint32_t nextBlock_ = 0;
    std::map<std::size_t, Pinned> pinned_;
    std::deque<OriginRange> origins_;
    std::vector<std::string> files_;
    std::unordered_map<std::string, std::uint32_t> fileIndex_;
    std::deque<LineFacts> facts_;
    std::vector<std::uint32_t> freeFacts_;
};

}  // namespace state
