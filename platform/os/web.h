// Opening a web page with the desktop's handler.
#pragma once

#include <string>

namespace os {

// An http or https address with a host after the scheme and no blanks
// or control characters.
bool isOpenableWebAddress(const std::string& address);

// Starts xdg-open with the address as its one argument (no shell) and returns
// at once; false when the address is refused or the handler cannot start.
bool openWebAddress(const std::string& address);

} // namespace os
