#pragma once

#include <string>

// The user's Documents folder: XDG_DOCUMENTS_DIR from the user-dirs.dirs file of the XDG config
// folder when it names one, else $HOME/Documents. A user-dirs.dirs that is there but not read (no
// regular file, past MAX_USER_DIRS_FILE_BYTES) is printed. Empty when HOME is not set. The folder
// itself may not exist yet.
std::string GetDocumentsFolder();
