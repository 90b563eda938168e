// SPDX-License-Identifier: Apache-2.0
// libFuzzer target: an input is a sequence of typed lines (one per "\n", decoded as orsel-run
// decodes standard input), run through the same path as the window's ">>" button in a fresh
// interpreter. After every line and at the end, the invariants that hold for any input are
// checked; a violation aborts, which the fuzzer reports as a crash. Each input runs twice, with
// the interpreter's caches on and off, and both runs must print the same lines, report the same
// errors and leave the same variables.
//
// The interpreter runs on a double of the system that keeps every effect inside one scratch
// folder: relative paths are taken inside it, paths that are absolute or climb out with ".."
// name nothing, settings live in memory, programs, windows and keystrokes fail, dialogs answer
// with their first button or default, and the clock and the random draw are fixed. The scratch
// folder is emptied before each input, so an input always meets the same files.
//
// ORSEL_FUZZ_TRACE=1 prints each line and what it printed (to replay a crash by hand).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/posix/PosixSystem.h"
#include "runner/Session.h"
#include "runner/Source.h"
#include "state/FrontEnd.h"
#include "state/Interpreter.h"
#include "text/CodePage.h"

namespace {

namespace fs = std::filesystem;

// Polls of the stop request one input may make before it is stopped, as Ctrl+C would.
constexpr int kStopAfterPolls = 20000;

[[noreturn]] void Violated(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "invariant violated: %s %.*s\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

fs::path scratch;  // the interpreter's only folder, emptied before each input
bool traceLines = false;

// A path of the script inside the scratch folder, or nothing when the path is absolute or
// climbs out with "..".
std::optional<std::string> Inside(std::string_view path) {
    std::string p(path);
    for (char& c : p)
        if (c == '\\') c = '/';
    if (!p.empty() && p.front() == '/') return {};
    for (std::size_t start = 0; start <= p.size();) {
        std::size_t end = p.find('/', start);
        if (end == std::string::npos) end = p.size();
        if (p.compare(start, end - start, "..") == 0) return {};
        start = end + 1;
    }
    return scratch.string() + "/" + p;
}

class FuzzSystem : public state::FrontEnd, public platform::PosixSystem {
public:
    explicit FuzzSystem(bool trace) : trace_(trace) {}

    // What the run printed and reported, in order.
    std::vector<std::string> Seen;
    // The run was stopped: where it stopped depends on how often each path polls.
    bool Stopped() const { return polls_ > kStopAfterPolls; }

    void Print(std::string_view line) override {
        // Output is code page 1251 and reaches the user as UTF-8: nothing may be lost on the way.
        if (text::Utf8ToCp1251(text::Cp1251ToUtf8(line)) != line)
            Violated("a printed line does not survive UTF-8:", line);
        if (trace_) std::printf("  | %s\n", text::Cp1251ToUtf8(line).c_str());
        Seen.emplace_back(line);
    }
    void ReportError(const state::Origin& where, std::string_view message) override {
        Seen.push_back(where.File + ":" + std::to_string(where.Line) + ": " + std::string(message));
    }
    bool StopRequested() override { return ++polls_ > kStopAfterPolls; }
    std::optional<int> MessageBox(std::string_view, std::string_view, int style) override {
        return state::FirstButton(style);
    }
    std::optional<std::string> InputBox(std::string_view, std::string_view,
                                        std::string_view defaultAnswer) override {
        return std::string(defaultAnswer);
    }

    std::optional<std::int64_t> StartProgram(std::string_view, int) override { return {}; }
    bool ActivateWindowByTitle(std::string_view, bool) override { return false; }
    bool ActivateWindowByProcess(std::int64_t, bool) override { return false; }
    bool SendKeys(std::string_view, bool) override { return false; }

    std::optional<std::string> ReadWholeFile(std::string_view path) override {
        const auto p = Inside(path);
        return p ? PosixSystem::ReadWholeFile(*p) : std::nullopt;
    }
    bool WriteWholeFile(std::string_view path, std::string_view content) override {
        const auto p = Inside(path);
        return p && PosixSystem::WriteWholeFile(*p, content);
    }
    std::unique_ptr<platform::DataFile> OpenDataFile(std::string_view path,
                                                     platform::DataFileMode mode) override {
        const auto p = Inside(path);
        return p ? PosixSystem::OpenDataFile(*p, mode) : nullptr;
    }
    bool FileExists(std::string_view path) override {
        const auto p = Inside(path);
        return p && PosixSystem::FileExists(*p);
    }
    std::string ProgramDirectory() override { return scratch.string(); }
    std::string CurrentDirectory() override { return scratch.string(); }
    std::vector<std::string> ModuleFolders() override { return {}; }
    bool MakeDirectory(std::string_view path) override {
        const auto p = Inside(path);
        return p && PosixSystem::MakeDirectory(*p);
    }
    bool RemoveDirectory(std::string_view path) override {
        const auto p = Inside(path);
        return p && PosixSystem::RemoveDirectory(*p);
    }
    std::optional<std::vector<std::string>> ListDirectory(std::string_view pattern,
                                                          int attributes) override {
        const auto p = Inside(pattern);
        return p ? PosixSystem::ListDirectory(*p, attributes) : std::nullopt;
    }
    bool Rename(std::string_view from, std::string_view to) override {
        const auto a = Inside(from), b = Inside(to);
        return a && b && PosixSystem::Rename(*a, *b);
    }
    bool CopyFile(std::string_view from, std::string_view to) override {
        const auto a = Inside(from), b = Inside(to);
        return a && b && PosixSystem::CopyFile(*a, *b);
    }
    bool DeleteFiles(std::string_view pattern, const platform::DataFile* open) override {
        const auto p = Inside(pattern);
        return p && PosixSystem::DeleteFiles(*p, open);
    }
    std::optional<int> GetAttributes(std::string_view path) override {
        const auto p = Inside(path);
        return p ? PosixSystem::GetAttributes(*p) : std::nullopt;
    }
    bool SetAttributes(std::string_view path, int attributes) override {
        const auto p = Inside(path);
        return p && PosixSystem::SetAttributes(*p, attributes);
    }
    std::optional<std::string> FileDateTime(std::string_view path) override {
        const auto p = Inside(path);
        if (!p || !PosixSystem::GetAttributes(*p)) return {};
        return "01.01.2000 12:00:00";
    }
    std::optional<std::int64_t> FileLength(std::string_view path) override {
        const auto p = Inside(path);
        return p ? PosixSystem::FileLength(*p) : std::nullopt;
    }

    std::string CurrentDate() override { return "01.01.2000"; }
    std::string CurrentTime() override { return "12:00:00"; }
    double Random() override {
        draw_ = (draw_ * 1103515245u + 12345u) & 0x7fffffffu;
        return static_cast<double>(draw_) / 2147483648.0;
    }

    bool SaveSetting(std::string_view app, std::string_view section, std::string_view key,
                     std::string_view value) override {
        settings_[{std::string(app), std::string(section), std::string(key)}] = value;
        return true;
    }
    std::optional<std::string> GetSetting(std::string_view app, std::string_view section,
                                          std::string_view key,
                                          std::string_view defaultValue) override {
        const auto found =
            settings_.find({std::string(app), std::string(section), std::string(key)});
        return found == settings_.end() ? std::string(defaultValue) : found->second;
    }
    bool DeleteSetting(std::string_view app, std::string_view section,
                       std::string_view key) override {
        for (auto it = settings_.begin(); it != settings_.end();) {
            const auto& [a, s, k] = it->first;
            if (a == app && s == section && (key.empty() || k == key))
                it = settings_.erase(it);
            else
                ++it;
        }
        return true;
    }
    std::string CipherDefaultKey() override { return "fuzz"; }

private:
    bool trace_;
    int polls_ = 0;
    std::uint32_t draw_ = 1;
    std::map<std::tuple<std::string, std::string, std::string>, std::string> settings_;
};

// What holds after every typed line, whatever the line was.
void CheckAfterLine(const state::Interpreter& in) {
    if (in.ModuleDepth != 0) Violated("module depth left at", std::to_string(in.ModuleDepth));
    if (in.LineCount != static_cast<int>(in.ProgramLines.size()))
        Violated("program buffer and line count differ");
    if (in.ProgramCounter < static_cast<int>(in.ProgramLines.First()))
        Violated("the next line to run was let go of", std::to_string(in.ProgramCounter));
    if (!in.RunningLines.empty()) Violated("a line left marked as running");
    if (in.ProgramCounter < 0 || in.ProgramCounter > in.LineCount)
        Violated("program counter outside the program", std::to_string(in.ProgramCounter));
    if (in.ListCount < 0 || in.ListCount > state::kListSlots)
        Violated("list count", std::to_string(in.ListCount));
    if (in.VarTable.Count() > state::VarTable::kMaxRows) Violated("too many variables");
}

// The variable table as the lists show it: every name found at its own row, every type a
// known code, and only empty values untyped (the typed-line path fills in the others).
void CheckVariables(const state::Interpreter& in) {
    for (int row = 1; row <= in.VarTable.Count(); ++row) {
        const auto& cells = in.VarTable.Row(row);
        if (in.VarTable.Find(cells.Name) != row) Violated("variable not at its row:", cells.Name);
        const std::string_view type = cells.Type;
        if (type != "" && type != state::kInteger && type != state::kFloat &&
            type != state::kString)
            Violated("unknown type code:", type);
        if (type.empty() && !cells.Value.empty()) Violated("value without a type:", cells.Name);
    }
    if (runner::VariableListLines(in).size() != static_cast<std::size_t>(in.VarTable.Count()))
        Violated("variable list and table differ");
}

// Empties the scratch folder, also what a script made read-only.
void EmptyFolder(const fs::path& folder) {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
            EmptyFolder(entry.path());
        }
        fs::remove(entry.path(), ignored);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Everything the interpreter touches lives in one fresh folder, also the configuration.
    std::string pattern = (fs::temp_directory_path() / "orsel-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) Violated("cannot make a scratch folder");
    scratch = pattern;
    ::setenv("HOME", scratch.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", scratch.c_str(), 1);
    traceLines = std::getenv("ORSEL_FUZZ_TRACE") != nullptr;
    std::atexit([] {
        EmptyFolder(scratch);
        std::error_code ignored;
        fs::remove(scratch, ignored);
    });
    return 0;
}

namespace {

// Everything a run leaves that a user can see: printed lines and error reports, then every
// variable's name, value and type.
struct Run {
    std::vector<std::string> seen;
    std::vector<std::string> variables;
    bool stopped = false;
};

Run RunInput(std::string_view input, bool caches) {
    EmptyFolder(scratch);
    FuzzSystem host(traceLines);
    state::Interpreter in(host, host, state::Configuration{caches});
    int number = 0;
    for (std::size_t start = 0; start < input.size() && !host.StopRequested();) {
        std::size_t end = input.find('\n', start);
        if (end == std::string_view::npos) end = input.size();
        std::string_view line = input.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        start = end + 1;
        // As standard input of orsel-run: UTF-8 where the line is valid UTF-8, else code page
        // 1251, so that every byte can reach the interpreter.
        const std::string typed = runner::DecodeSource(runner::SourceEncoding::Auto, line);
        if (traceLines) std::printf("> %s\n", text::Cp1251ToUtf8(typed).c_str());
        runner::RunTypedLine(in, typed, {"fuzz", ++number});
        CheckAfterLine(in);
    }
    CheckVariables(in);
    Run run{std::move(host.Seen), {}, host.Stopped()};
    for (int row = 1; row <= in.VarTable.Count(); ++row) {
        const auto& cells = in.VarTable.Row(row);
        run.variables.push_back(cells.Name + "=" + cells.Value + " (" + cells.Type + ")");
    }
    return run;
}

// The first place two runs differ, for the report.
void ExpectSame(const std::vector<std::string>& cached, const std::vector<std::string>& fresh,
                const char* what) {
    for (std::size_t i = 0; i < cached.size() || i < fresh.size(); ++i) {
        const std::string a = i < cached.size() ? cached[i] : "<nothing>";
        const std::string b = i < fresh.size() ? fresh[i] : "<nothing>";
        if (a != b)
            Violated(what, text::Cp1251ToUtf8(a + "  (with caches)  <>  " + b + "  (without)"));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const Run cached = RunInput(input, true);
    if (traceLines) std::printf("-- again, without the caches\n");
    const Run fresh = RunInput(input, false);
    // A stopped run ends wherever its path polled for the last time.
    if (cached.stopped || fresh.stopped) return 0;
    ExpectSame(cached.seen, fresh.seen, "the caches change what is printed:");
    ExpectSame(cached.variables, fresh.variables, "the caches change the variables:");
    return 0;
}
