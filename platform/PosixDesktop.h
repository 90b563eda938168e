// The connection to the X display that window activation and keystrokes share (libxdo).
#pragma once

struct xdo;

namespace platform {

// Opened at the first call and kept for the life of the process; nullptr when there is no X
// display. In a Wayland session without X the first call says so once on standard error.
xdo* Desktop();

}  // namespace platform
