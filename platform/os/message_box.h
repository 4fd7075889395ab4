// Message boxes without an owner window.
#pragma once

namespace os {

enum class MessageIcon { Error, Warning, Information };

// SDL's box where a real display exists; standard error otherwise (headless
// runs never wait for a click).
void showMessageBox(const char* caption, const char* text, MessageIcon icon);

// A display that can show a box: not SDL's offscreen or dummy video driver.
bool hasDisplay();

} // namespace os
