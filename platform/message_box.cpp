#include "platform/message_box.h"

#include <SDL_messagebox.h>

namespace Platform {

void ShowMessageBox(const std::string& text, const std::string& caption) {
  // The result is not needed: the caller has told the text through its own log.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr);
}

}  // namespace Platform
