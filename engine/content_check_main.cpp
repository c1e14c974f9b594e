// Checks a resource tree (the argument; by default the shipped one next to the program) and
// prints every problem; the status is 1 when there is any, 2 for a wrong command line.

#include <cstdlib>
#include <iostream>
#include <string>

#include "core/paths.h"
#include "engine/content_check.h"

int main(int argc, char** argv) {
  if (argc > 2) {
    std::cerr << "usage: quorvane_content_check [resource folder]\n";
    return 2;
  }
  // Sounds are decoded, never heard.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const std::string root = argc == 2 ? argv[1] : GetExeFolder() + "/../Holbrax/Resources";
  const ContentCheck::ContentReport report =
      ContentCheck::CheckContentTree(root, ContentCheck::ShippedContentNames());
  ContentCheck::PrintContentReport(report, std::cout);
  return report.Passed() ? EXIT_SUCCESS : EXIT_FAILURE;
}
