/*
 * Opens a sound file for libsndfile through its SoundFileView. VIEW_IO routes the library's
 * length, seek, read and tell calls to the view passed as user data, so the view must outlive the
 * SNDFILE handle.
 */
#include "platform/opened_sound.h"

#include <algorithm>

namespace Platform {

namespace {

SoundFileView& View(void* view) { return *static_cast<SoundFileView*>(view); }

// The decoder's library reads the file through its view.
SF_VIRTUAL_IO VIEW_IO = {
    [](void* view) -> sf_count_t { return View(view).Length(); },
    [](sf_count_t offset, int whence, void* view) -> sf_count_t { return View(view).Seek(offset, whence); },
    [](void* into, sf_count_t bytes, void* view) -> sf_count_t {
      // A negative read result from the view reaches the library as 0 bytes.
      return std::max<sf_count_t>(View(view).Read(into, bytes), 0);
    },
    nullptr,
    [](void* view) -> sf_count_t { return View(view).Tell(); },
};

}  // namespace

OpenedSound OpenSound(const std::string& path, SF_INFO& info, std::string& error) {
  OpenedSound sound;
  sound.view = SoundFileView::Open(path, error);
  if (!sound.view) return sound;
  info = SF_INFO{};
  sound.file.reset(sf_open_virtual(&VIEW_IO, SFM_READ, &info, sound.view.get()));
  // With a null handle, sf_strerror gives the reason for the last failed open.
  if (!sound.file) error = sf_strerror(nullptr);
  return sound;
}

}  // namespace Platform
