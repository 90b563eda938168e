// Directories, renaming, copying, deleting by pattern, attributes, dates and lengths: not
// built yet, each reports failure.
#include "platform/PosixPlatform.h"

namespace platform {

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

}  // namespace platform
