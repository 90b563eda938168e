#include "state/VarTable.h"

namespace state {

void VarTable::Reset() {
    // Room for every row the table can hold, so that it never moves its rows as it grows;
    // untouched, the room costs no memory.
    rows_.reserve(static_cast<std::size_t>(kMaxRows) + 1);
    rows_.assign(1, VarRow{});
    index_.clear();
    maybeUntyped_.clear();
    noted_.assign(1, false);
    ++generation_;
}

int VarTable::Find(std::string_view name) const {
    const auto it = index_.find(name);
    return it == index_.end() ? 0 : it->second;
}

int VarTable::Add(std::string_view name) {
    if (Count() >= kMaxRows) return 0;
    const int row = Count() + 1;
    index_.emplace(name, row);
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
