// write(2) to the standard output's descriptor by name, the call over two lines: the stream check
// must refuse it.
#include <unistd.h>

void Tell(const char* text, unsigned long size) {
  write(STDOUT_FILENO,
        text, size);
}
