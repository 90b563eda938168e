// SPDX-License-Identifier: Apache-2.0
#include "state/StoredLines.h"

#include <algorithm>
#include <cstring>

namespace state {
namespace {

// Texts are stored in blocks of this size; a longer text gets a block of its own length.
constexpr std::size_t kBlockBytes = 256 * 1024;

}  // namespace

char* StoredLines::Reserve(std::size_t bytes, std::size_t line) {
    if (blocks_.empty() || blocks_.back().Capacity - blocks_.back().Used < bytes) {
        Block block;
        block.Capacity = std::max(bytes, kBlockBytes);
        block.Bytes = std::make_unique_for_overwrite<char[]>(block.Capacity);
        block.FirstLine = line;
        blocks_.push_back(std::move(block));
    }
    Block& block = blocks_.back();
    return block.Bytes.get() + block.Used;
}

std::uint32_t StoredLines::FileIndex(const std::string& file) {
    if (!files_.empty() && files_.back() == file)
        return static_cast<std::uint32_t>(files_.size() - 1);
    const auto known = fileIndex_.find(file);
    if (known != fileIndex_.end()) return known->second;
    const auto index = static_cast<std::uint32_t>(files_.size());
    files_.push_back(file);
    try {
        fileIndex_.emplace(file, index);
    } catch (...) {
        files_.pop_back();
        throw;
    }
    return index;
}

void StoredLines::Add(std::string_view clean, std::string_view written, const Origin& origin) {
    const std::size_t line = size();
    const bool same = clean == written;
    const std::size_t bytes = clean.size() + (same ? 0 : written.size());
    // Everything that can fail comes first; the line is stored by the steps that cannot.
    char* text = Reserve(bytes, line);
    const std::uint32_t file = FileIndex(origin.File);
    const bool extends = !origins_.empty() && origins_.back().File == file &&
                         static_cast<long long>(origins_.back().FirstNumber) +
                                 static_cast<long long>(line - origins_.back().FirstLine) ==
                             origin.Line;
    if (!extends) origins_.push_back({line, file, origin.Line});
    try {
        records_.push_back({});
    } catch (...) {
        if (!extends) origins_.pop_back();
        throw;
    }
    Block& block = blocks_.back();
    std::memcpy(text, clean.data(), clean.size());
    if (!same) std::memcpy(text + clean.size(), written.data(), written.size());
    records_.back() = {static_cast<std::uint32_t>(firstBlock_ + blocks_.size() - 1),
                       static_cast<std::uint32_t>(block.Used),
                       static_cast<std::uint32_t>(clean.size()),
                       same ? kSameAsClean : static_cast<std::uint32_t>(written.size()), kNoFacts};
    block.Used += bytes;
}

std::string_view StoredLines::operator[](std::size_t at) const {
    const Record& record = At(at);
    const Block& block = blocks_[record.Block - firstBlock_];
    return {block.Bytes.get() + record.Offset, record.CleanLength};
}

std::string_view StoredLines::Written(std::size_t at) const {
    const Record& record = At(at);
    if (record.WrittenLength == kSameAsClean) return (*this)[at];
    const Block& block = blocks_[record.Block - firstBlock_];
    return {block.Bytes.get() + record.Offset + record.CleanLength, record.WrittenLength};
}

Origin StoredLines::OriginOf(std::size_t at) const {
    // The last range that begins at or before the line.
    const auto after = std::upper_bound(
        origins_.begin(), origins_.end(), at,
        [](std::size_t line, const OriginRange& range) { return line < range.FirstLine; });
    if (after == origins_.begin()) return {};
    const OriginRange& range = *(after - 1);
    return {files_[range.File], range.FirstNumber + static_cast<int>(at - range.FirstLine)};
}

LineFacts* StoredLines::FactsOf(std::size_t at) {
    const Record& record = At(at);
    return record.Facts == kNoFacts ? nullptr : &facts_[record.Facts - 1];
}

LineFacts& StoredLines::KeepFacts(std::size_t at, LineFacts facts) {
    Record& record = records_[at - first_];
    if (record.Facts != kNoFacts) return facts_[record.Facts - 1] = std::move(facts);
    std::uint32_t slot;
    if (!freeFacts_.empty()) {
        slot = freeFacts_.back();
        freeFacts_.pop_back();
        facts_[slot] = std::move(facts);
    } else {
        facts_.push_back(std::move(facts));
        slot = static_cast<std::uint32_t>(facts_.size() - 1);
    }
    record.Facts = slot + 1;
    return facts_[slot];
}

std::vector<const LineFacts*> StoredLines::KeptFacts() const {
    std::vector<const LineFacts*> kept;
    for (const Record& record : records_)
        if (record.Facts != kNoFacts) kept.push_back(&facts_[record.Facts - 1]);
    return kept;
}

void StoredLines::LetGoBefore(std::size_t at) {
    // Only whole blocks are let go of, and never the one being filled: a line's text stays
    // where it is for as long as the line is held.
    while (blocks_.size() > 1 && blocks_[1].FirstLine <= at) {
        const std::size_t end = blocks_[1].FirstLine;
        // The free list grows by at most the slots it gives back: reserve first, so that
        // nothing below can fail half-way.
        std::size_t withFacts = 0;
        for (std::size_t line = first_; line < end; ++line)
            if (At(line).Facts != kNoFacts) ++withFacts;
        freeFacts_.reserve(freeFacts_.size() + withFacts);
        for (std::size_t line = first_; line < end; ++line) {
            const std::uint32_t slot = At(line).Facts;
            if (slot == kNoFacts) continue;
            facts_[slot - 1] = LineFacts{};
            freeFacts_.push_back(slot - 1);
        }
        records_.erase(records_.begin(),
                       records_.begin() + static_cast<std::ptrdiff_t>(end - first_));
        first_ = end;
        blocks_.pop_front();
        ++firstBlock_;
        while (origins_.size() > 1 && origins_[1].FirstLine <= first_) origins_.pop_front();
    }
}

}  // namespace state
