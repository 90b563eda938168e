// SPDX-License-Identifier: Apache-2.0
#include "state/VarTable.h"

namespace state {
namespace {

// The index's slots when the table is empty: a power of two.
constexpr std::size_t kFirstSlots = 64;

}  // namespace

void VarTable::Reset() {
    // Room for every row the table can hold, so that it never moves its rows as it grows;
    // untouched, the room costs no memory.
    rows_.reserve(static_cast<std::size_t>(kMaxRows) + 1);
    rows_.assign(1, VarRow{});
    index_.assign(kFirstSlots, Slot{});
    maybeUntyped_.clear();
    noted_.assign(1, false);
    ++generation_;
}

int VarTable::Find(std::string_view name) const {
    const std::uint64_t hash = Hash(name);
    const std::size_t mask = index_.size() - 1;
    for (std::size_t i = hash & mask; index_[i].row != 0; i = (i + 1) & mask) {
        const Slot& slot = index_[i];
        if (slot.hash == hash && rows_[static_cast<std::size_t>(slot.row)].Name == name)
            return slot.row;
    }
    return 0;
}

void VarTable::Insert(std::uint64_t hash, int row) {
    const std::size_t mask = index_.size() - 1;
    std::size_t i = hash & mask;
    while (index_[i].row != 0) i = (i + 1) & mask;
    index_[i] = {hash, row};
}

int VarTable::Add(std::string_view name) {
    if (Count() >= kMaxRows) return 0;
    const int row = Count() + 1;
    if (2 * static_cast<std::size_t>(row) > index_.size()) {
        // Twice the slots, every row placed again by its kept hash.
        std::vector<Slot> old(2 * index_.size());
        old.swap(index_);
        for (const Slot& slot : old)
            if (slot.row != 0) Insert(slot.hash, slot.row);
    }
    Insert(Hash(name), row);
    rows_.push_back(VarRow{std::string(name), {}, {}});
    noted_.push_back(false);
    NoteMaybeUntyped(row);
    return row;
}

void VarTable::NoteMaybeUntyped(int row) {
    if (row <= 0 || row > Count() || noted_[static_cast<std::size_t>(row)]) return;
    noted_[static_cast<std::size_t>(row)] = true;
    maybeUntyped_.push_back(row);
}

std::vector<int> VarTable::TakeMaybeUntyped() {
    std::vector<int> rows;
    rows.swap(maybeUntyped_);
    for (int row : rows) noted_[static_cast<std::size_t>(row)] = false;
    return rows;
}

}  // namespace state
