// putchar writes to the standard output: the stream check must refuse it.
#include <cstdio>

void Tell(char character) { putchar(character); }
