#pragma once

#include <sndfile.h>

#include <memory>
#include <string>

#include "platform/sound_file_view.h"

namespace Platform {

struct SoundFileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};

// A sound file opened by the decoder's library on the view of its file (sound_file_view.h), which
// outlives it: the library reads nothing of the file but what the view lays out.
struct OpenedSound {
  std::unique_ptr<SoundFileView> view;
  std::unique_ptr<SNDFILE, SoundFileCloser> file;
};

// The sound at `path` opened for reading, its header in `info`; `file` is null, with why in
// `error`, when the view refuses the file or the library cannot open it.
OpenedSound OpenSound(const std::string& path, SF_INFO& info, std::string& error);

}  // namespace Platform
