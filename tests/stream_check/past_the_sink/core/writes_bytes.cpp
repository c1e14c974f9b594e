// fwrite to the standard output: the stream check must refuse it.
#include <cstdio>

void Tell(const char* text, std::size_t size) { std::fwrite(text, 1, size, stdout); }
