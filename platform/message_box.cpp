#include "platform/message_box.h"

#include <SDL_messagebox.h>

#include <iostream>

namespace Platform {

void ShowMessageBox(const std::string& text, const std::string& caption) {
  std::cerr << caption << ' ' << text << std::endl;
  // The result is not needed: the text is on standard error already.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr);
}

}  // namespace Platform
