#include "values/Print.h"

#include "text/Literals.h"

namespace values {

void PrintOut(state::Interpreter& in, std::string& text) {
    text = text::RenderOutput(text);
    in.Front.Print(text);
    if (text::IsErrorResult(text)) in.Front.ReportError(in.ActiveOrigin, text);
}

void PrintError(state::Interpreter& in, std::string_view message) {
    std::string line(message);
    PrintOut(in, line);
}

}  // namespace values
