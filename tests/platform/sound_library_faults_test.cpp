// A program that decodes sounds as the game does (decode_sounds), with a decoding library
// preloaded that does what a faulty library might in a thread or a process of its own, sleeps,
// writes an answer of its own or stops the decoder: each such sound is refused in one line within
// the decoder's limits, or plays and its decoder is ended once it works, grows or is stopped with
// nothing asked; each is attempted once, but where its decoder ended of itself after serving others
// having used little; the next sound is decoded, and no process of the decoder's is left when the
// program ends. And how many decoder processes serve the program's threads.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/platform/sound_files.h"
#include "tests/platform/temp_folder.h"
#include "tests/platform/test_decoder.h"

namespace {

// decode_sounds started with the faulty library preloaded, its lines read as it prints them. Its
// processes, and those they start, carry a mark in their environment by which they are found.
class DecodingProgram {
 public:
  explicit DecodingProgram(const std::string& faultLog, const std::string& faultGate = "") {
    mark = "QUORVANE_TEST_MARK=" + std::to_string(getpid()) + "-" + std::to_string(++started);
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::vector<std::string> variables = {
        mark, std::string("LD_PRELOAD=") + QUORVANE_FAULTY_SOUND_LIBRARY, "QUORVANE_FAULT_LOG=" + faultLog,
        // The library comes before the address sanitizer's runtime in the sanitizer build.
        std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") + ":verify_asan_link_order=0"};
    if (!faultGate.empty()) variables.push_back("QUORVANE_FAULT_GATE=" + faultGate);
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string variable = *entry;
      if (!variable.starts_with("LD_PRELOAD=") && !variable.starts_with("ASAN_OPTIONS=")) variables.push_back(variable);
    }
    std::vector<char*> environment;
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);
    int input[2];
    int output[2];
    if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    char* arguments[] = {const_cast<char*>(QUORVANE_DECODE_SOUNDS), nullptr};
    if (posix_spawn(&program, QUORVANE_DECODE_SOUNDS, &actions, nullptr, arguments, environment.data()) != 0) {
      program = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    close(output[1]);
    toProgram = input[1];
    fromProgram = output[0];
  }
  ~DecodingProgram() {
    if (program > 0) End();
    if (fromProgram >= 0) close(fromProgram);
  }

  // The program's line for the sound at `path` (or for the line "beside PATH"); empty when it
  // printed none in five minutes.
  std::string Decode(const std::string& path) {
    const std::string line = path + "\n";
    if (write(toProgram, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return {};
    return NextLine();
  }
  // The program's next line; empty when it printed none in five minutes.
  std::string NextLine() {
    std::string read;
    char byte = 0;
    pollfd ready{fromProgram, POLLIN, 0};
    while (poll(&ready, 1, 300000) == 1 && ::read(fromProgram, &byte, 1) == 1 && byte != '\n') read += byte;
    return read;
  }
  // The program's processes, and those they started, that have not ended.
  int LivingProcesses() const {
    int living = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator process("/proc", error), end; !error && process != end;
         process.increment(error)) {
      std::ifstream environment(process->path() / "environ", std::ios::binary);
      bool marked = false;
      for (std::string variable; std::getline(environment, variable, '\0');) marked = marked || variable == mark;
      std::ifstream stat(process->path() / "stat");
      std::string line;
      if (marked && std::getline(stat, line) && line.rfind(')') != std::string::npos &&
          line.substr(line.rfind(')') + 2, 1) != "Z") {
        ++living;
      }
    }
    return living;
  }
  // Ends the program's input and waits for it: its exit status, or -1 when it did not exit.
  int End() {
    close(toProgram);
    int status = 0;
    waitpid(program, &status, 0);
    program = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  static inline int started = 0;
  std::string mark;
  pid_t program = -1;
  int toProgram = -1;
  int fromProgram = -1;
};

TEST(SoundLibraryFaults, EachIsRefusedInOneLineOrEndsItsDecoderAndTheNextSoundPlays) {
  TempFolder folder;
  const auto wav = [&](std::uint32_t rate) {
    return folder.Write(std::to_string(rate) + ".wav", Wav(rate, 1, rate / 5 * 2));
  };
  const std::string sane = wav(22050);
  // A fifth of a second, at the output's rate (at 15151, 16161 and 23232 Hz, a frame short of it).
  const std::string plays = "plays 8820 frames";
  const std::string crashed = "refused: its decoder stopped on it (signal 11)";
  struct Case {
    const char* what;
    std::uint32_t rate;
    std::string line;
    // The sound plays, and its decoder is ended after it with nothing asked.
    bool endsWhileWaiting = false;
    int attempts = 1;
  };
  const Case cases[] = {
      // 8 s of processing, on a machine too busy to give it that in 30 s the 30 s first: the test of
      // the decoder's process shows which (DecoderProcess, "waits for a thread that loops").
      {"works in a thread the open waits for", 14141, "refused: its decoding took more than "},
      {"leaves a thread looping", 15151, "plays 8819 frames", true},
      {"leaves a thread allocating", 16161, "plays 8819 frames", true},
      {"forks a copy that keeps the socket, then crashes: tried again in a fresh decoder", 17171, crashed, false, 2},
      {"sleeps more than half the decoder's time, then crashes", 18181, crashed},
      {"writes an answer of its own past the bounds", 19191,
       "refused: its decoder asked for room for 65536000 frames, more than the 26482050 a sound may hold (600.5 s at "
       "44100 Hz, within 256 MB)"},
      {"writes a reason of its own past its bound", 20202, "refused: its decoder gave a reason past its bound"},
      {"stops its decoder once it waits for the next sound", 23232, "plays 8819 frames", true},
  };
  const std::string faultLog = (folder.path / "faults.log").string();
  DecodingProgram program(faultLog);
  ASSERT_EQ(program.Decode(sane), plays);
  std::string attempts;
  for (const Case& c : cases) {
    for (int attempt = 0; attempt < c.attempts; ++attempt) attempts += std::to_string(c.rate) + "\n";
    SCOPED_TRACE(c.what);
    // A line that ends in a space is the beginning of the line.
    const std::string line = program.Decode(wav(c.rate));
    EXPECT_TRUE(line == c.line || (c.line.ends_with(' ') && line.starts_with(c.line))) << line;
    if (c.endsWhileWaiting) {
      EXPECT_TRUE(WaitUntil([&] { return program.LivingProcesses() == 1; })) << "the program alone is left";
    }
    EXPECT_EQ(program.Decode(sane), plays);
  }
  EXPECT_EQ(ReadWholeFile(faultLog), attempts);
  EXPECT_EQ(program.End(), 0);
  EXPECT_TRUE(WaitUntil([&] { return program.LivingProcesses() == 0; }));
}

// One decoder process serves the sounds decoded on the program's thread and those decoded beside
// it, one after another; a sound asked while another decodes beside (a track that takes its time,
// held here until the test opens its gate) is decoded at once by a second process, which is then
// kept, as the first is.
TEST(SoundDecoderProcesses, OneServesEveryThreadUnlessTwoAskAtOnce) {
  TempFolder folder;
  const std::string sane = folder.Write("sane.wav", Wav(22050, 1, 22050 / 5 * 2));
  const std::string held = folder.Write("held.wav", Wav(21212, 1, 21212 / 5 * 2));
  const std::string plays = "plays 8820 frames";
  const std::filesystem::path gate = folder.path / "gate";
  DecodingProgram program((folder.path / "faults.log").string(), gate.string());
  ASSERT_EQ(program.Decode(sane), plays);
  EXPECT_EQ(program.LivingProcesses(), 2) << "the program and its decoder";
  ASSERT_EQ(program.Decode("beside " + sane), "decoding beside");
  EXPECT_EQ(program.NextLine(), "beside: " + plays);
  EXPECT_EQ(program.Decode(sane), plays);
  EXPECT_EQ(program.LivingProcesses(), 2) << "one decoder served both threads";

  ASSERT_EQ(program.Decode("beside " + held), "decoding beside");
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(gate.string() + ".waiting"); }));
  EXPECT_EQ(program.Decode(sane), plays) << "while the sound beside is held";
  EXPECT_EQ(program.LivingProcesses(), 3) << "a second decoder";
  std::ofstream(gate).put('\n');
  EXPECT_EQ(program.NextLine(), "beside: plays 8819 frames");
  EXPECT_EQ(program.Decode(sane), plays);
  EXPECT_EQ(program.LivingProcesses(), 3) << "both decoders kept";
  EXPECT_EQ(program.End(), 0);
  EXPECT_TRUE(WaitUntil([&] { return program.LivingProcesses() == 0; }));
}

}  // namespace
