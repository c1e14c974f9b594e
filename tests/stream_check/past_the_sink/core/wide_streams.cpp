// The wide standard streams: the stream check must refuse both.
#include <iostream>

void Tell(const wchar_t* text) { std::wcout << text; }
void Warn(const wchar_t* text) { std::wcerr << text; }
