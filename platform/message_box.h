#pragma once

#include <string>

namespace Platform {

// Shows a failure that stops start-up in a message box with an OK button, which waits for the
// user, where a display can show one. Without a display the box fails at once: the caller tells
// the text through its own log as well.
void ShowMessageBox(const std::string& text, const std::string& caption);

}  // namespace Platform
