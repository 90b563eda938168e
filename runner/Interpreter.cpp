#include "runner/Interpreter.h"

#include "text/Literals.h"

namespace runner {

int FirstFreeBlock(const Interpreter& in) {
    for (int i = 0; i < kBlockRecords; ++i)
        if (in.BlockStack[i].State.empty()) return i;
    return kBlockRecords;
}

void ResetVariables(Interpreter& in) {
    in.VarTable.Reset();
}

void PrintOut(Interpreter& in, std::string& text) {
    text = text::RenderOutput(text);
    in.Host.Print(text);
    if (text::IsErrorResult(text)) in.Host.ReportError(in.ActiveOrigin, text);
}

void PrintError(Interpreter& in, std::string_view message) {
    std::string line(message);
    PrintOut(in, line);
}

}  // namespace runner
