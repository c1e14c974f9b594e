// write(2) to the standard error's descriptor by number: the stream check must refuse it.
#include <unistd.h>

void Tell(const char* text, unsigned long size) { ::write(2, text, size); }
