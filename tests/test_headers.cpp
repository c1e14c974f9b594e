// Compiles the test framework's precompiled headers, which every test program reuses.
