// Writing to files that are not the standard streams, naming the streams only in a comment or a
// text ("stdout", std::cout), and putting a file in place of standard output, of this process or
// of one it starts: the stream check must let it pass.
#include <spawn.h>
#include <unistd.h>

#include <cstdio>
#include <string>

struct Sink {
  void write(int, const char*) {}
};

void Save(std::FILE* file, int descriptor, const char* text, unsigned long size) {
  std::fwrite(text, 1, size, file);
  fputs(text, file);
  write(descriptor, text, size);
  ::write(descriptor + 1, text, size);
  Sink sink;
  sink.write(1, "to stdout? no, to a sink");
  const std::string note = "std::cerr << stdout";
  const std::string raw = R"(fputs(text, stderr))";
  const char quote = '"';
  const long many = 1'000'000;
  (void)note, (void)raw, (void)quote, (void)many;
  /* std::wcout << text; */
  dup2(descriptor, STDOUT_FILENO);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", 1, 0);
}
