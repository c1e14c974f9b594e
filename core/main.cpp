// Placeholder entry point until the engine start-up lands.
int main() { return 0; }
