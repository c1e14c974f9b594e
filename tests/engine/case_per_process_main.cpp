// The main of the test programs that run the game inside themselves (tests/engine/running_game.h).
// Their game starts once in a process: a test case shuts it down at its end, and the engine does
// not start again in the same process. So each test case runs in a process of its own: run whole
// (or with a filter that selects several cases), the program runs itself once for each selected
// case, in GoogleTest's order (shuffled when asked), and fails when any of them fails. A run of
// one case, as CTest runs them, runs the case in this process.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Set in the process of one case: it runs what it is given, whatever that selects.
constexpr const char* ONE_CASE_VARIABLE = "QUORVANE_ONE_CASE";

// The program's arguments as given, GoogleTest's flags among them; a case's process gets them
// too, with its own filter last (the last of a flag given twice holds).
std::vector<std::string> givenArguments;

// The case run in a process of its own; how its process ended, empty when it passed.
std::string RunAlone(const std::string& name) {
  std::vector<std::string> words = givenArguments;
  words[0] = std::filesystem::read_symlink("/proc/self/exe").string();
  // One case has no order to shuffle.
  words.push_back("--gtest_shuffle=0");
  words.push_back("--gtest_filter=" + name);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // The case's output follows what this process printed before it.
  std::cout.flush();
  std::fflush(stdout);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return "its process did not start";
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return "its process could not be waited for";
  }
  if (WIFEXITED(status)) {
    return WEXITSTATUS(status) == 0 ? "" : "its process ended with status " + std::to_string(WEXITSTATUS(status));
  }
  return "its process was stopped by signal " + std::to_string(WTERMSIG(status));
}

// Once the cases to run are known (filtered and, when asked, shuffled), and before any runs: when
// there are several, each runs in a process of its own and this program ends with their verdict.
class CasePerProcess : public testing::EmptyTestEventListener {
  void OnTestIterationStart(const testing::UnitTest& unit, int) override {
    std::vector<std::string> names;
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
      const testing::TestSuite& suite = *unit.GetTestSuite(i);
      for (int j = 0; j < suite.total_test_count(); ++j) {
        const testing::TestInfo& info = *suite.GetTestInfo(j);
        if (info.should_run()) names.push_back(std::string(suite.name()) + "." + info.name());
      }
    }
    if (names.size() <= 1) return;
    setenv(ONE_CASE_VARIABLE, "1", 1);
    std::vector<std::string> failed;
    for (const std::string& name : names) {
      const std::string end = RunAlone(name);
      if (!end.empty()) failed.push_back(name + ": " + end);
    }
    // Not GoogleTest's own "[  FAILED  ]": the cases' processes print that for a failed check, and
    // the test script tells a failed check from a process that ended otherwise by it.
    std::cout << "[==========] " << names.size() << " tests ran, each in a process of its own; ";
    if (failed.empty()) {
      std::cout << "all passed." << std::endl;
      std::exit(EXIT_SUCCESS);
    }
    std::cout << failed.size() << " failed:\n";
    for (const std::string& line : failed) std::cout << "    " << line << "\n";
    std::cout.flush();
    std::exit(EXIT_FAILURE);
  }
};

}  // namespace

int main(int argc, char** argv) {
  givenArguments.assign(argv, argv + argc);
  testing::InitGoogleTest(&argc, argv);
  if (std::getenv(ONE_CASE_VARIABLE) != nullptr) {
    // A case's process, with the game it may have started, ends with the program that ran it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
  } else {
    testing::UnitTest::GetInstance()->listeners().Append(new CasePerProcess);
  }
  return RUN_ALL_TESTS();
}
