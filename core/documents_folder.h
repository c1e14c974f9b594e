#pragma once

#include <string>

// The user's Documents folder: XDG_DOCUMENTS_DIR from the user-dirs.dirs file of the XDG config
// folder when it names one, else $HOME/Documents. Empty when HOME is not set. The folder itself
// may not exist yet.
std::string GetDocumentsFolder();
