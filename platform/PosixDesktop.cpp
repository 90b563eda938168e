// Programs, windows, keystrokes, the rest of the file system, the clock and settings: not
// built yet, each reports failure.
#include "platform/PosixPlatform.h"

namespace platform {

std::optional<std::int64_t> PosixPlatform::StartProgram(std::string_view, int) { return std::nullopt; }
bool PosixPlatform::ActivateWindowByTitle(std::string_view, bool) { return false; }
bool PosixPlatform::ActivateWindowByProcess(std::int64_t, bool) { return false; }
bool PosixPlatform::SendKeys(std::string_view, bool) { return false; }
bool PosixPlatform::MakeDirectory(std::string_view) { return false; }
bool PosixPlatform::RemoveDirectory(std::string_view) { return false; }
std::optional<std::vector<std::string>> PosixPlatform::ListDirectory(std::string_view, int) { return std::nullopt; }
bool PosixPlatform::Rename(std::string_view, std::string_view) { return false; }
bool PosixPlatform::CopyFile(std::string_view, std::string_view) { return false; }
bool PosixPlatform::DeleteFiles(std::string_view) { return false; }
std::optional<int> PosixPlatform::GetAttributes(std::string_view) { return std::nullopt; }
bool PosixPlatform::SetAttributes(std::string_view, int) { return false; }
std::optional<std::string> PosixPlatform::FileDateTime(std::string_view) { return std::nullopt; }
std::optional<std::int64_t> PosixPlatform::FileLength(std::string_view) { return std::nullopt; }
std::string PosixPlatform::CurrentDate() { return {}; }
std::string PosixPlatform::CurrentTime() { return {}; }
bool PosixPlatform::SaveSetting(std::string_view, std::string_view, std::string_view, std::string_view) { return false; }
std::optional<std::string> PosixPlatform::GetSetting(std::string_view, std::string_view, std::string_view, std::string_view) { return std::nullopt; }
bool PosixPlatform::DeleteSetting(std::string_view, std::string_view, std::string_view) { return false; }
std::string PosixPlatform::CipherDefaultKey() { return "zuv"; }

}  // namespace platform
