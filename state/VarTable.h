// SPDX-License-Identifier: Apache-2.0
// The variable table: rows of name, type code and value in creation order, row 0 unused, and
// an index from name to row so that lookups stay flat as the table grows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "state/NumberMemo.h"

namespace state {

// Type codes of values.
inline constexpr std::string_view kInteger = "1";
inline constexpr std::string_view kFloat = "2";
inline constexpr std::string_view kString = "300";

struct VarRow {
    std::string Name;
    std::string Type;
    std::string Value;
    NumberMemo Number;  // Value read as a number, when it has been
    bool Data = false;  // Value is data (text/DataText.h): assigned from a data text
    // Moves on with every access that may write the row (VarTable::Row for writing), so that a
    // fact learnt of Value at one version holds while the version is the same.
    std::uint64_t Version = 0;
};

class VarTable {
public:
    // Row indices are 16-bit in the language: at most this many variables.
    static constexpr int kMaxRows = 32767;

    VarTable() { Reset(); }

    // Back to the initial shape: no variables.
    void Reset();

    // The row of name, 0 when it does not exist.
    int Find(std::string_view name) const;

    // Appends a row for a new name; 0 when the table is full.
    int Add(std::string_view name);

    // Number of variables; rows 1..Count() exist.
    int Count() const { return static_cast<int>(rows_.size()) - 1; }

    // A row to write (its version moves on), or to read.
    VarRow& Row(int row) {
        VarRow& cells = rows_[static_cast<std::size_t>(row)];
        ++cells.Version;
        return cells;
    }
    const VarRow& Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }

    // Changes with every Reset. Rows are only ever appended in between, so a row number found
    // for a name stays that name's row for as long as the generation is the same.
    std::uint64_t Generation() const { return generation_; }

    // Notes a row whose type code may be empty: a new row, or one whose value was written
    // without a type code. Whoever writes a row and leaves its type empty calls this.
    void NoteMaybeUntyped(int row);

    // The rows noted since the last call, each once, in the order they were noted.
    std::vector<int> TakeMaybeUntyped();

private:
    // FNV-1a, inline and mixed: names are short, and a lookup of a name built anew on every
    // pass (an element name) costs less than the library's call.
    static std::uint64_t Hash(std::string_view s) {
        std::uint64_t h = 14695981039346656037ULL;
        for (const char c : s) {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ULL;
        }
        // Mixed down, so that the low bits the index uses depend on all of them.
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        return h ^ (h >> 33);
    }
    // The index: open addressing in a power-of-two table at most half full, probed one slot
    // on at a time; a slot of row 0 is empty. A lookup costs no division and no node.
    struct Slot {
        std::uint64_t hash = 0;
        int row = 0;
    };
    void Insert(std::uint64_t hash, int row);

    std::vector<VarRow> rows_;
    std::vector<Slot> index_;
    std::uint64_t generation_ = 0;
    std::vector<int> maybeUntyped_;
    std::vector<bool> noted_;  // per row: in maybeUntyped_
};

}  // namespace state
