// Not built yet: the dialogs report failure.
#include "platform/QtDialogs.h"

namespace platform {

std::optional<int> ShowMessageBox(QWidget*, std::string_view, std::string_view, int) { return std::nullopt; }
std::optional<std::string> ShowInputBox(QWidget*, std::string_view, std::string_view, std::string_view) {
    return std::nullopt;
}

}  // namespace platform
