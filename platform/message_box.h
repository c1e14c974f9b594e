#pragma once

#include <string>

namespace Platform {

// Tells the user about a failure that stops start-up: the caption and text always go to standard
// error and, where a display can show one, also to a message box with an OK button, which waits
// for the user. Without a display the box fails at once and standard error alone carries it.
void ShowMessageBox(const std::string& text, const std::string& caption);

}  // namespace Platform
