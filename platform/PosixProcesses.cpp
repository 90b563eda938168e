// Program start, window activation and keystrokes: not built yet, each reports failure.
#include "platform/PosixPlatform.h"

namespace platform {

std::optional<std::int64_t> PosixPlatform::StartProgram(std::string_view, int) { return std::nullopt; }
bool PosixPlatform::ActivateWindowByTitle(std::string_view, bool) { return false; }
bool PosixPlatform::ActivateWindowByProcess(std::int64_t, bool) { return false; }
bool PosixPlatform::SendKeys(std::string_view, bool) { return false; }

}  // namespace platform
