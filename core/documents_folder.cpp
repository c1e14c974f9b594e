/*
 * Finds the Documents folder on an XDG desktop. GetDocumentsFolder reads HOME and XDG_CONFIG_HOME
 * and asks ReadDocumentsEntry for the XDG_DOCUMENTS_DIR line of user-dirs.dirs. It falls back to
 * $HOME/Documents when that gives nothing.
 */
#include "core/documents_folder.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "core/diagnostics.h"
#include "core/file_limits.h"
#include "platform/content_file.h"

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// A line of user-dirs.dirs looks like XDG_DOCUMENTS_DIR="$HOME/Documents"; the path is either
// "$HOME/..." or absolute. Anything else is ignored.
std::string ReadDocumentsEntry(const std::string& dirsFile, const std::string& home) {
  // Many desktops keep no such file: nothing to tell then.
  std::error_code missing;
  // With an error code, exists does not throw; on an error it answers false, which is taken as no
  // file.
  if (!std::filesystem::exists(dirsFile, missing)) return std::string();
  std::string text;
  std::string error;
  if (!Platform::ReadContentFile(dirsFile, MAX_USER_DIRS_FILE_BYTES, text, error)) {
    Diagnostics::Error("Documents folder") << "ERROR: " << dirsFile << ": " << error << "; the Documents folder is "
                                           << home << "/Documents";
    return std::string();
  }
  std::istringstream in(text);
  const std::string prefix = "XDG_DOCUMENTS_DIR=";
  std::string line, found;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string::size_type start = line.find_first_not_of(" \t");
    // Blanks may come before the key; comment lines and lines with any other key are skipped.
    if (start == std::string::npos || line.compare(start, prefix.size(), prefix) != 0) continue;
    std::string value = line.substr(start + prefix.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    if (value.rfind("$HOME", 0) == 0) {
      // Only the five letters $HOME are replaced: with home /home/a, "$HOME/Docs" gives
      // /home/a/Docs. A "${HOME}/Docs" stays as written and is then dropped for not starting with
      // '/'.
      value = home + value.substr(5);
    }
    if (!value.empty() && value.front() == '/') found = value;  // the last entry wins
  }
  while (found.size() > 1 && found.back() == '/') found.pop_back();
  return found;
}

}  // namespace

std::string GetDocumentsFolder() {
  std::string home = Environment("HOME");
  if (home.empty()) return std::string();
  std::string configHome = Environment("XDG_CONFIG_HOME");
  // An unset or empty XDG_CONFIG_HOME means $HOME/.config.
  if (configHome.empty()) configHome = home + "/.config";
  std::string documents = ReadDocumentsEntry(configHome + "/user-dirs.dirs", home);
  return documents.empty() ? home + "/Documents" : documents;
}
