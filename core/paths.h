#pragma once

#include <string>

// Small helpers that split file names and find the program's own folder.

// The text after the last "." anywhere in the path; empty when there is none.
std::string GetFileExtension(const std::string& path);
// The path up to its last "." (all of it when there is none); with keepFolders false only the
// part of that text after the path's last "/" or "\".
std::string StripFileExtension(const std::string& path, bool keepFolders);
// The executable's full path up to, not including, its last "/"; empty when it cannot be read.
std::string GetExeFolder();
// Path texts stored in content may use "\" as separator; ours is "/".
std::string ToForwardSlashes(std::string path);
