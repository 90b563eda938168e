#include "state/VarTable.h"

namespace state {

void VarTable::Reset() {
    rows_.assign(1, VarRow{});
    index_.clear();
}

int VarTable::Find(std::string_view name) const {
    const auto it = index_.find(name);
    return it == index_.end() ? 0 : it->second;
}

int VarTable::Add(std::string_view name) {
    if (Count() >= kMaxRows) return 0;
    rows_.push_back(VarRow{std::string(name), {}, {}});
    const int row = Count();
    index_.emplace(std::string(name), row);
    return row;
}

}  // namespace state
