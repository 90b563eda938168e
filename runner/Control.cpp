// SPDX-License-Identifier: Apache-2.0
// Control lines: ":GO", ":MODUL", ":IF", ":ELSE", ":DO", ":DOUNTIL" and their Russian forms.
// Blocks do not nest in the ordinary sense: each opens a record on the block stack and only
// the innermost record decides whether statements run. Loops repeat by replay: the block end of
// a running loop moves ProgramCounter back to the DO line, which decides again.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "runner/Blocks.h"
#include "runner/LineCache.h"
#include "runner/Runner.h"
#include "runner/Source.h"
#include "text/CodePage.h"
#include "text/DataText.h"
#include "text/Literals.h"
#include "text/Primitives.h"
#include "values/Numbers.h"

namespace runner {
namespace {

using state::ControlLine;

using text::operator""_cp;

bool IsTrue(std::string_view result) {
    return values::TextToNumber(result) >= 1;
}

// An argument evaluated as EvalNested does, by its facts when it is a flat statement (and the
// caches are on).
std::string Argument(Interpreter& in, const std::string& text, bool isFlat,
                     const state::FlatStatement& flat) {
    if (isFlat && in.Config.Caches) return EvalFlatStatement(in, flat);
    std::string arg = text;
    return EvalNested(in, arg);
}

// The first argument, evaluated.
std::string FirstArgument(Interpreter& in, const ControlLine& line) {
    in.ScanPos = line.AfterFirst;
    return Argument(in, line.First, line.FirstIsFlat, line.FirstFlat);
}

// The free record at index, or nullptr (reported) when every record is in use.
BlockRecord* FreeRecord(Interpreter& in, int index) {
    if (index >= kBlockRecords) {
        PrintError(in, "! Слишком много вложенных блоков!"_cp);
        return nullptr;
    }
    return &in.BlockStack[static_cast<std::size_t>(index)];
}

void OpenBlock(Interpreter& in, int index, BlockState state) {
    if (BlockRecord* block = FreeRecord(in, index)) OpenRecord(*block, state);
}

// The record just below the first free one, when there is one.
BlockRecord* Enclosing(Interpreter& in, int index) {
    if (index < 1 || index > kBlockRecords) return nullptr;
    return &in.BlockStack[static_cast<std::size_t>(index - 1)];
}

void Go(Interpreter& in, const ControlLine& control, int) {
    const std::string label = FirstArgument(in, control);
    if (label == "0") return;
    int free = 0;
    const int found = FindLabel(in, label, free);
    if (found >= 0) {
        const int line = LabelLineOf(in, in.LabelTable[found]);
        if (line >= 0) {
            in.ProgramCounter = line;
            in.PendingLabel.clear();
            return;
        }
        // Registered by an earlier forward GO and never met: wait for it again.
        in.ProgramCounter = in.LineCount;
        in.PendingLabel = label;
        return;
    }
    if (free == kLabelRecords) {
        PrintError(in, "! Слишком много меток!"_cp);
        return;
    }
    in.LabelTable[free].Name = label;
    in.ProgramCounter = in.LineCount;
    in.PendingLabel = label;
}

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::string Folder(std::string_view path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

// A name with ":" or a leading "/" is a path as it stands; otherwise the module is looked for
// in the program's folder, then beside the script being run, then in the current directory,
// then in the shared module folders (the user's, then the system's). Each folder is asked for
// only when the ones before it did not hold the file.
std::string ModulePath(Interpreter& in, const std::string& name) {
    if (name.find(':') != std::string::npos || name[0] == '/' || name[0] == '\\') return name;
    const std::string file = EndsWith(name, ".osl") ? name : name + ".osl";
    auto within = [&](const std::string& folder, std::string& path) {
        if (folder.empty()) return false;
        path = folder + "/" + file;
        return in.System.FileExists(path);
    };
    std::string path;
    if (within(in.System.ProgramDirectory(), path) || within(Folder(in.ScriptPath), path) ||
        within(in.System.CurrentDirectory(), path))
        return path;
    for (const auto& folder : in.System.ModuleFolders())
        if (within(folder, path)) return path;
    return in.System.ProgramDirectory() + "/" + file;
}

// Module files up to this size are kept, as many as this.
constexpr std::size_t kKeptModuleBytes = 64 * 1024;
constexpr std::size_t kKeptModules = 8;

// A kept module for path, when one is.
std::shared_ptr<const state::KeptModule> KeptModuleAt(const Interpreter& in,
                                                      const std::string& path) {
    for (const auto& module : in.KeptModules)
        if (module->Path == path && module->Encoding == in.Encoding) return module;
    return nullptr;
}

// The module at path as its bytes read: the kept one when they are the bytes it was read from
// (and the caches are on), else one decoded from them now, kept when it is small. Shared, so
// that a module its lines run cannot take it away while they run.
std::shared_ptr<const state::KeptModule> ModuleFrom(
    Interpreter& in, const std::string& path, std::string bytes,
    const std::optional<platform::FileStamp>& stamp) {
    auto& kept = in.KeptModules;
    if (in.Config.Caches) {
        if (auto module = KeptModuleAt(in, path); module && module->Bytes == bytes) {
            if (module->Stamp == stamp) return module;
            auto restamped = std::make_shared<state::KeptModule>(*module);
            restamped->Stamp = stamp && stamp->Size == bytes.size() ? stamp : std::nullopt;
            std::replace(kept.begin(), kept.end(), module,
                         std::shared_ptr<const state::KeptModule>(restamped));
            return restamped;
        }
    }
    auto fresh = std::make_shared<state::KeptModule>();
    fresh->Content = WithCrLf(DecodeSource(in.Encoding, bytes));
    fresh->File = text::Cp1251ToUtf8(path);
    if (!in.Config.Caches || bytes.size() > kKeptModuleBytes) return fresh;
    fresh->Path = path;
    fresh->Encoding = in.Encoding;
    // A stamp that does not match what was read (a file that says nothing of its size) is no
    // stamp.
    if (stamp && stamp->Size == bytes.size()) fresh->Stamp = stamp;
    fresh->Bytes = std::move(bytes);
    std::erase_if(kept, [&](const auto& module) { return module->Path == path; });
    if (kept.size() >= kKeptModules) kept.erase(kept.begin());
    kept.push_back(fresh);
    return fresh;
}

// The module file at path, read again unless its stamp says it holds what was kept of it;
// nothing when it cannot be read.
std::shared_ptr<const state::KeptModule> ReadModule(Interpreter& in, const std::string& path) {
    std::optional<platform::FileStamp> stamp;
    if (in.Config.Caches) {
        stamp = in.System.SettledStamp(path);
        if (auto module = KeptModuleAt(in, path); module && stamp && module->Stamp == stamp)
            return module;
    }
    auto bytes = in.System.ReadWholeFile(path);
    if (!bytes) return nullptr;
    return ModuleFrom(in, path, std::move(*bytes), stamp);
}

void Modul(Interpreter& in, const ControlLine& line, int) {
    const std::string name = FirstArgument(in, line);
    const bool data = in.ResultData;
    if (name == "0" || name.empty()) return;
    if (in.ModuleDepth >= kMaxModuleDepth) {
        PrintError(in, "! Слишком глубокая вложенность модулей!"_cp);
        return;
    }
    // A name that came from outside as data names its file by the characters it stands for.
    const std::string path =
        ModulePath(in, data ? text::RestoreData(name) : text::RestoreLiterals(name));
    const std::shared_ptr<const state::KeptModule> module = ReadModule(in, path);
    if (!module) {
        PrintError(in, std::string("! Не удалось прочитать модуль: "_cp) +
                           (data ? text::DataAsProtected(name) : name));
        return;
    }
    const std::string& content = module->Content;

    // Given back however the module ends, running out of memory included.
    struct Nesting {
        Interpreter& in;
        state::Origin saved;
        explicit Nesting(Interpreter& into) : in(into), saved(into.CurrentOrigin) {
            ++in.ModuleDepth;
        }
        ~Nesting() {
            --in.ModuleDepth;
            in.CurrentOrigin = std::move(saved);
        }
    } nesting(in);
    int start = 0, unused = 0, lineNo = 1;
    std::size_t counted = 0;  // CR LFs before `counted` are in lineNo
    do {
        in.CurrentLine = text::ScanToken(content, start, "\r\n", "\r\n", unused);
        // Number the line by the CR LFs that stand before where its text starts.
        const std::size_t from = start > 0 ? static_cast<std::size_t>(start) - 1 : 0;
        for (std::size_t p = content.find("\r\n", counted); p != std::string::npos && p < from;
             p = content.find("\r\n", p + 2)) {
            ++lineNo;
            counted = p + 2;
        }
        in.CurrentOrigin.File = module->File;
        in.CurrentOrigin.Line = lineNo;
        RunLine(in);
        if (in.Front.StopRequested()) break;
        const auto next = start < 1 ? std::string::npos
                                    : content.find("\r\n", static_cast<std::size_t>(start) - 1);
        start = next == std::string::npos ? 0 : static_cast<int>(next) + 1;
    } while (start != 0);
}

void If(Interpreter& in, const ControlLine& line, int index) {
    const bool holds = IsTrue(FirstArgument(in, line));
    OpenBlock(in, index, holds ? BlockState::IfTrue : BlockState::IfFalse);
}

void Else(Interpreter& in, const ControlLine&, int index) {
    BlockRecord* block = Enclosing(in, index);
    if (!block) return;
    const BlockState state = StateOf(in, *block);
    if (state == BlockState::IfTrue)
        block->SetState(BlockState::IfFalse);
    else if (state == BlockState::IfFalse)
        block->SetState(BlockState::IfTrue);
}

void Loop(Interpreter& in, const ControlLine& line, int index, bool until) {
    const bool runs = IsTrue(FirstArgument(in, line)) != until;
    // The limit is evaluated on every pass; its text is needed only by a fresh DO line.
    bool limited = false;
    double limit = 0;
    if (line.AfterFirst != 0) {
        const std::string second = Argument(in, line.Second, line.SecondIsFlat, line.SecondFlat);
        limited = true;
        limit = std::floor(values::TextToNumber(second));
    }
    const bool fresh = in.ProgramCounter == in.LineCount;
    BlockRecord* enclosing = Enclosing(in, index);

    auto endLoop = [&] {
        if (fresh) {
            OpenBlock(in, index, BlockState::LoopEnded);
        } else if (enclosing) {
            enclosing->SetState(BlockState::LoopEnded);
            in.CaughtUp = true;
        }
    };
    if (!runs) {
        endLoop();
        return;
    }
    if (enclosing && !enclosing->Limit.empty()) {
        const double counter = CounterOf(in, *enclosing);
        if (LimitOf(in, *enclosing) > counter)
            SetCounter(*enclosing, counter + 1);
        else
            endLoop();
    }
    if (fresh) {
        if (BlockRecord* block = FreeRecord(in, index))
            OpenLoopRecord(*block, in.ProgramCounter - 1,
                           limited ? values::NumberToText(limit) : std::string());
    }
}

void Do(Interpreter& in, const ControlLine& line, int index) {
    Loop(in, line, index, false);
}
void DoUntil(Interpreter& in, const ControlLine& line, int index) {
    Loop(in, line, index, true);
}

constexpr std::array<ControlKeyword, 6> kControls = {{
    {"GO", "ИДИ"_cp, Go},
    {"MODUL", "МОДУЛЬ"_cp, Modul},
    {"IF", "ЕСЛИ"_cp, If},
    {"ELSE", "ИНАЧЕ"_cp, Else},
    {"DO", "ЦИКЛ"_cp, Do},
    {"DOUNTIL", "ЦИКЛДО"_cp, DoUntil},
}};

}  // namespace

std::span<const ControlKeyword> ControlKeywords() {
    return kControls;
}

ControlLine ReadControlLine(std::string& text) {
    text::ReplaceAllInPlace(text, "','", "'|'");
    text::ReplaceAllInPlace(text, ",,", ", ,");
    ControlLine line;
    int start = 1, scanPos = 0;
    const std::string keyword = text::UpperCase(text::ScanToken(text, start, ":", ",", scanPos));
    for (std::size_t row = 0; row < kControls.size() && line.Control < 0; ++row)
        if (keyword == kControls[row].English || keyword == kControls[row].Russian)
            line.Control = static_cast<int>(row);
    // The arguments as the argument scan cuts them, with one cursor for start and end.
    int cursor = 1;
    line.First = text::ScanToken(text, cursor, ",", ",", cursor);
    line.AfterFirst = cursor;
    if (line.AfterFirst != 0) {
        int rest = line.AfterFirst, unused = 0;
        line.Second = text::ScanToken(text, rest, ",", ",", unused);
    }
    line.FirstIsFlat = IsFlatStatement(line.First);
    if (line.FirstIsFlat) line.FirstFlat = ReadFlatStatement(line.First);
    line.SecondIsFlat = IsFlatStatement(line.Second);
    if (line.SecondIsFlat) line.SecondFlat = ReadFlatStatement(line.Second);
    line.Text = text;
    return line;
}

void RunControlLine(Interpreter& in, const ControlLine& line, int index) {
    if (line.Control < 0 || line.Control >= static_cast<int>(kControls.size())) return;
    kControls[static_cast<std::size_t>(line.Control)].Run(in, line, index);
}

void RunControl(Interpreter& in, std::string& text, int index) {
    RunControlLine(in, ReadControlLine(text), index);
}

}  // namespace runner
