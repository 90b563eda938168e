// The variable table: rows of name, type code and value in creation order, row 0 unused, and
// an index from name to row so that lookups stay flat as the table grows.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace state {

// Type codes of values.
inline constexpr std::string_view kInteger = "1";
inline constexpr std::string_view kFloat = "2";
inline constexpr std::string_view kString = "300";

struct VarRow {
    std::string Name;
    std::string Type;
    std::string Value;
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

    VarRow& Row(int row) { return rows_[static_cast<std::size_t>(row)]; }
    const VarRow& Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::vector<VarRow> rows_;
    std::unordered_map<std::string, int, Hash, std::equal_to<>> index_;
};

}  // namespace state
