// AddressSanitizer's defaults for every program of the sanitizer build; ASAN_OPTIONS sets the rest.

#ifdef __SANITIZE_ADDRESS__
// For the leak check at exit, AddressSanitizer guesses the extent of each thread-local block that
// a library loaded at run time (the graphics driver's) gets from malloc. When such a block starts
// 16 bytes into a page, the guess reads the allocator's own chunk header as glibc's, and the
// checker's tracer scans a made-up range and crashes ("Tracer caught signal 11"). Without the
// guess the blocks are still scanned: the checker counts what the dynamic linker allocates as
// reachable.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif
