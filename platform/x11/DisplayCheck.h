#pragma once
// Whether the X display Qt's xcb platform is about to open can be opened, asked before Qt tries:
// Qt ends the process with abort() when it cannot.
#include <optional>
#include <string>

namespace kb::x11 {

// Why the display cannot be opened ("DISPLAY is not set", "cannot open the X display \":7\""), or
// nullopt when it can or when QT_QPA_PLATFORM names a platform other than xcb.
std::optional<std::string> displayUnavailable();

}  // namespace kb::x11
