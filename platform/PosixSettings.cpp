// The settings store and the cipher's default key: not built yet.
#include "platform/PosixPlatform.h"

namespace platform {

bool PosixPlatform::SaveSetting(std::string_view, std::string_view, std::string_view, std::string_view) { return false; }
std::optional<std::string> PosixPlatform::GetSetting(std::string_view, std::string_view, std::string_view, std::string_view) { return std::nullopt; }
bool PosixPlatform::DeleteSetting(std::string_view, std::string_view, std::string_view) { return false; }
std::string PosixPlatform::CipherDefaultKey() { return "zuv"; }

}  // namespace platform
