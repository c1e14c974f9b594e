// A core file that prints past the diagnostics: the stream check must refuse it.
#include <iostream>

void Tell() { std::cout << "a line past the diagnostics\n"; }
