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
    if (blocks_.empty() ||
        blocks_.rbegin()->second.Capacity - blocks_.rbegin()->second.Used < bytes) {
        Block block;
        block.Capacity = std::max(bytes, kBlockBytes);
        block.Bytes = std::make_unique_for_overwrite<char[]>(block.Capacity);
        block.FirstLine = line;
        blocks_.emplace(nextBlock_, std::move(block));
        ++nextBlock_;
    }
    Block& block = blocks_.rbegin()->second;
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
    Block& block = blocks_.rbegin()->second;
    std::memcpy(text, clean.data(), clean.size());
    if (!same) std::memcpy(text + clean.size(), written.data(), written.size());
    records_.back() = {blocks_.rbegin()->first, static_cast<std::uint32_t>(block.Used),
                       static_cast<std::uint32_t>(clean.size()),
                       same ? kSameAsClean : static_cast<std::uint32_t>(written.size()), kNoFacts};
    block.Used += bytes;
}

std::string_view StoredLines::operator[](std::size_t at) const {
    const Record& record = At(at);
    return {BlockOf(record).Bytes.get() + record.Offset, record.CleanLength};
}

std::string_view StoredLines::Written(std::size_t at) const {
    const Record& record = At(at);
    if (record.WrittenLength == kSameAsClean) return (*this)[at];
    return {BlockOf(record).Bytes.get() + record.Offset + record.CleanLength, record.WrittenLength};
}

Origin StoredLines::OriginOf(std::size_t at) const {
    if (at < first_) return pinned_.at(at).From;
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
    Record& record = At(at);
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
    for (const auto& [line, pinned] : pinned_)
        if (pinned.Line.Facts != kNoFacts) kept.push_back(&facts_[pinned.Line.Facts - 1]);
    return kept;
}

void StoredLines::FreeFacts(Record& record) {
    if (record.Facts == kNoFacts) return;
    facts_[record.Facts - 1] = LineFacts{};
    freeFacts_.push_back(record.Facts - 1);
    record.Facts = kNoFacts;
}

void StoredLines::LetGoBefore(std::size_t at, const std::vector<int>& running) {
    at = std::min(at, size());
    auto isRunning = [&](std::size_t line) {
        return std::find(running.begin(), running.end(), static_cast<int>(line)) != running.end();
    };
    // Everything that can fail first: room for the facts given back and the lines kept.
    std::size_t withFacts = 0;
    for (std::size_t line = first_; line < at; ++line)
        if (At(line).Facts != kNoFacts) ++withFacts;
    for (const auto& [line, pinned] : pinned_)
        if (pinned.Line.Facts != kNoFacts) ++withFacts;
    freeFacts_.reserve(freeFacts_.size() + withFacts);
    std::map<std::size_t, Pinned> pinned;
    for (auto& [line, kept] : pinned_)
        if (isRunning(line)) pinned.emplace(line, kept);
    for (const int line : running)
        if (line >= 0 && static_cast<std::size_t>(line) >= first_ &&
            static_cast<std::size_t>(line) < at)
            pinned.emplace(line, Pinned{At(line), OriginOf(line)});

    // Then the steps that cannot fail.
    for (auto& [line, kept] : pinned_)
        if (!pinned.contains(line)) FreeFacts(kept.Line);
    for (std::size_t line = first_; line < at; ++line)
        if (!pinned.contains(line)) FreeFacts(records_[line - first_]);
    pinned_.swap(pinned);
    records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(at - first_));
    first_ = at;
    // A block stays while a line held lies in it: every block from that of the first line
    // held on, and those of the lines kept while they run.
    const std::uint32_t firstKept =
        records_.empty() ? blocks_.rbegin()->first : records_.front().Block;
    for (auto block = blocks_.begin(); block != blocks_.end() && block->first < firstKept;) {
        const bool inUse = std::any_of(pinned_.begin(), pinned_.end(), [&](const auto& kept) {
            return kept.second.Line.Block == block->first;
        });
        block = inUse ? std::next(block) : blocks_.erase(block);
    }
    while (origins_.size() > 1 && origins_[1].FirstLine <= first_) origins_.pop_front();
}

}  // namespace state
