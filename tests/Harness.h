// SPDX-License-Identifier: Apache-2.0
// A fresh interpreter on the test double for every case, fed with lines written in UTF-8.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "TestHost.h"
#include "runner/Runner.h"
#include "runner/Session.h"
#include "state/Interpreter.h"
#include "text/CodePage.h"

namespace testing_support {

struct Orsel {
    explicit Orsel(state::Configuration config = {}) : in(host, host, config) {}

    testing_support::TestHost host;
    state::Interpreter in;

    // Runs typed lines (UTF-8) and returns everything printed so far, as UTF-8.
    std::vector<std::string> Type(std::initializer_list<std::string_view> lines) {
        for (auto line : lines) runner::RunTypedLine(in, text::Utf8ToCp1251(line), {"-e", 1});
        return Printed();
    }
    // The single line printed by one typed line.
    std::string Eval(std::string_view line) {
        const std::size_t before = host.Output.size();
        runner::RunTypedLine(in, text::Utf8ToCp1251(line), {"-e", 1});
        std::string out;
        for (std::size_t i = before; i < host.Output.size(); ++i) {
            if (i > before) out += "\n";
            out += text::Cp1251ToUtf8(host.Output[i]);
        }
        return out;
    }
    std::vector<std::string> Printed() const {
        std::vector<std::string> out;
        for (const auto& l : host.Output) out.push_back(text::Cp1251ToUtf8(l));
        return out;
    }
    // The value of a variable as UTF-8, "<none>" when it does not exist.
    std::string Var(std::string_view name) const {
        const int row = in.VarTable.Find(text::Utf8ToCp1251(name));
        return row ? text::Cp1251ToUtf8(in.VarTable.Row(row).Value) : "<none>";
    }
    std::string Type(std::string_view name) const {
        const int row = in.VarTable.Find(text::Utf8ToCp1251(name));
        return row ? in.VarTable.Row(row).Type : "<none>";
    }
};

}  // namespace testing_support
