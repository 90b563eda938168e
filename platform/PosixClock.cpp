// The locale's date and time: not built yet.
#include "platform/PosixPlatform.h"

namespace platform {

std::string PosixPlatform::CurrentDate() { return {}; }
std::string PosixPlatform::CurrentTime() { return {}; }

}  // namespace platform
