// fputs to the standard error: the stream check must refuse it.
#include <cstdio>

void Tell(const char* text) { fputs(text, stderr); }
