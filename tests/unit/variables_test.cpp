// SPDX-License-Identifier: Apache-2.0
// The variable table: lookup, ranges and its limits.
#include <gtest/gtest.h>

#include "Harness.h"
#include "values/Expression.h"

namespace {

using testing_support::Orsel;

int Lookup(Orsel& o, std::string name, std::string* after = nullptr) {
    const int row = values::FindOrAddVar(o.in, name);
    if (after) *after = name;
    return row;
}

TEST(Variables, FindsOrAddsRowsInCreationOrder) {
    Orsel o;
    EXPECT_EQ(Lookup(o, "x"), 1);
    EXPECT_EQ(Lookup(o, "x"), 1);
    EXPECT_EQ(Lookup(o, "X"), 2);  // names are case-sensitive
    EXPECT_EQ(o.in.VarTable.Count(), 2);
    std::string after;
    EXPECT_EQ(Lookup(o, "x[]", &after), 3);
    EXPECT_EQ(after, "x[0]");
}

TEST(Variables, RangesExpandIntoTheListSlots) {
    const struct {
        const char* name;
        std::vector<std::string> elements;
    } cases[] = {
        {"x[1..3]", {"x[1]", "x[2]", "x[3]"}},
        {"x[3..1]", {"x[3]", "x[2]", "x[1]"}},
        {"x[2..2]", {"x[2]"}},
        {"x[a..b]", {"x[0]"}},
        {"x[1.5..2.5]", {"x[2]"}},
        {"m[1][1..2]", {"m[1][1]", "m[1][2]"}},
        {"m[1..2][1..2]", {"m[1][1]", "m[2][2]"}},
    };
    for (const auto& c : cases) {
        Orsel o;
        std::string after;
        const int row = Lookup(o, c.name, &after);
        EXPECT_EQ(after, c.elements.back()) << c.name;
        EXPECT_EQ(o.in.VarTable.Row(row).Name, c.elements.back()) << c.name;
        for (std::size_t i = 0; i < c.elements.size(); ++i)
            EXPECT_EQ(o.in.ListNames[i], c.elements[i]);
        EXPECT_EQ(o.in.ListCount, 0);
        EXPECT_EQ(Lookup(o, c.name), row);  // nothing duplicated
    }
}

TEST(Variables, LongRangesAreCutWithAnErrorLine) {
    Orsel o;
    Lookup(o, "r[-5..30000]");
    EXPECT_EQ(o.in.VarTable.Count(), state::kListSlots);
    EXPECT_EQ(o.in.VarTable.Row(state::kListSlots).Name, "r[95]");
    EXPECT_EQ(o.Printed(), std::vector<std::string>{"! Диапазон длиннее 101 элемента!"});
}

TEST(Variables, TheTableStopsAt32767Rows) {
    Orsel o;
    for (int i = 0; i < state::VarTable::kMaxRows; ++i) o.in.VarTable.Add("v" + std::to_string(i));
    EXPECT_EQ(Lookup(o, "v5"), 6);
    EXPECT_EQ(Lookup(o, "one more"), 0);
    EXPECT_EQ(o.Eval("=new+1"), "! Слишком много переменных!\n1");
    o.Eval("new=5");  // no row to write to: nothing happens
    EXPECT_EQ(o.in.VarTable.Count(), state::VarTable::kMaxRows);
}

TEST(Variables, ListLinesShowTypes) {
    Orsel o;
    o.Type({"i=1", "f=1.5", "s=\"a\"", "n[1..2]=0!", "u=u", "z=\"\""});
    o.Eval("e;=;");
    const auto lines = runner::VariableListLines(o.in);
    EXPECT_EQ(lines[0], "i = 1 (Integer)");
    EXPECT_EQ(lines[1], "f = 1.5 (Float)");
    EXPECT_EQ(lines[2], "s = a (String)");
    EXPECT_EQ(lines[3], "n[1] = 0 (Integer)");
    EXPECT_EQ(lines[5], "u = 0 (Integer)");
    EXPECT_EQ(lines[6], "z = 0 (String)");
}

}  // namespace
