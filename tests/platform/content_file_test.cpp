#include "platform/content_file.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "tests/platform/content_shapes.h"
#include "tests/platform/swap_at_open.h"
#include "tests/platform/temp_folder.h"

namespace {

using Platform::ContentFile;
using Platform::ReadableBytes;
using Platform::ReadContentFile;

constexpr std::int64_t BOUND = 1024;

// Every shape that is no content of at most the bound is refused with why, before a byte is read:
// a FIFO without a writer is refused rather than waited on (the test would hang), and a sparse
// file is refused by the size it tells.
TEST(ContentFile, RefusesWhatIsNoRegularFileWithinTheBoundWithoutReadingIt) {
  TempFolder folder;
  struct Case {
    const char* name;
    std::string path;
    std::int64_t bound;
    const char* why;
  };
  const Case cases[] = {
      {"a FIFO", MakeFifo(folder, "pipe.xml"), BOUND, "it is not a regular file"},
      {"a folder", folder.path.string(), BOUND, "it is a folder"},
      {"a device", "/dev/null", BOUND, "it is not a regular file"},
      {"a sparse file of 64 GB", WriteSparse(folder, "big.png", "\x89PNG"), 16 << 20,
       "it holds 64 GB, more than the 16 MB its kind may hold"},
      {"a byte past the bound", folder.Write("over.txt", std::string(BOUND + 1, 'x')), BOUND,
       "it holds 1025 bytes, more than the 1 KB its kind may hold"},
      {"a missing file", (folder.path / "gone.txt").string(), BOUND,
       "it cannot be opened (No such file or directory)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.path.empty());
    std::string error;
    const ContentFile file(c.path, c.bound, error);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Descriptor(), -1);
    EXPECT_EQ(error, c.why);
    std::string contents = "left over";
    error.clear();
    EXPECT_FALSE(ReadContentFile(c.path, c.bound, contents, error));
    EXPECT_EQ(error, c.why);
    EXPECT_EQ(contents, "");
  }
}

// Opening a named pipe can wait for a writer, and tells its writer a reader came: a pipe is looked
// at by its path and refused unopened. The system tells every opening of a watched file.
TEST(ContentFile, ANamedPipeIsNeverOpened) {
  TempFolder folder;
  const std::string pipe = MakeFifo(folder, "pipe.xml");
  ASSERT_FALSE(pipe.empty());
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, pipe.c_str(), IN_OPEN), 0);
  const auto opened = [&] {
    alignas(inotify_event) char events[4096];
    return read(watch, events, sizeof events) > 0;
  };
  std::string error;
  { const ContentFile file(pipe, BOUND, error); }
  EXPECT_EQ(error, "it is not a regular file");
  EXPECT_FALSE(opened()) << "the pipe was opened";
  std::string contents;
  EXPECT_FALSE(ReadContentFile(pipe, BOUND, contents, error));
  EXPECT_FALSE(opened()) << "the pipe was opened to be read";
  // The watch sees an opening.
  const int own = open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(own, 0);
  close(own);
  EXPECT_TRUE(opened());
  close(watch);
}

// Calls `read` with a watchdog at the named pipe at `path`: should the call still be inside the
// swapped opening of the pipe after a few seconds, waiting for a writer that never comes, the
// watchdog opens the pipe's write end so that it goes on, and `Waited` then tells so.
class PipeWatchdog {
 public:
  // Ample for an opening that does not wait; the call's own path never waits for it.
  static constexpr auto PATIENCE = std::chrono::seconds(5);

  PipeWatchdog(std::string pipePath, const std::function<void()>& read) : path(std::move(pipePath)) {
    std::thread watchdog([this] { Watch(); });
    read();
    {
      const std::lock_guard<std::mutex> lock(mutex);
      done = true;
    }
    ended.notify_all();
    watchdog.join();
  }
  bool Waited() const { return released; }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex);
    if (ended.wait_for(lock, PATIENCE, [this] { return done; })) return;
    lock.unlock();
    while (swap_at_open::InsideTheSwappedOpen()) {
      const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (writer >= 0) {
        close(writer);
        released = true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  std::string path;
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  std::atomic<bool> released{false};
};

// A path looked at as a regular file within the bound may be replaced before it is opened: what is
// opened is looked at again, and refused as that path would have been, without waiting on a pipe.
TEST(ContentFile, APathReplacedBetweenItsLookAndItsOpeningIsRefusedWithoutWaiting) {
  TempFolder folder;
  struct Case {
    const char* name;
    // Makes the replacement at the path given.
    std::function<bool(const std::string&)> make;
    const char* why;
  };
  const Case cases[] = {
      {"a named pipe", [](const std::string& at) { return mkfifo(at.c_str(), 0600) == 0; }, "it is not a regular file"},
      {"a folder", [](const std::string& at) { return std::filesystem::create_directory(at); }, "it is a folder"},
      {"a sparse file of 64 GB",
       [&](const std::string& at) {
         std::filesystem::rename(WriteSparse(folder, "sparse.xml", "<a/>"), at);
         return true;
       },
       "it holds 64 GB, more than the 1 KB its kind may hold"},
  };
  const std::string path = (folder.path / "level.xml").string();
  const std::string replacement = (folder.path / "replacement").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool whole : {false, true}) {
      SCOPED_TRACE(whole ? "read whole" : "opened");
      std::filesystem::remove_all(path);
      folder.Write("level.xml", "<Level/>");
      ASSERT_TRUE(c.make(replacement));
      swap_at_open::Arm(path, [&] {
        std::filesystem::remove(path);
        std::filesystem::rename(replacement, path);
      });
      std::string error;
      bool open = false;
      std::string contents = "left over";
      const PipeWatchdog watchdog(path, [&] {
        if (whole) {
          open = ReadContentFile(path, BOUND, contents, error);
        } else {
          const ContentFile file(path, BOUND, error);
          open = file.IsOpen();
        }
      });
      ASSERT_TRUE(swap_at_open::Disarm()) << "the reader opened the path by no call of open";
      EXPECT_FALSE(watchdog.Waited()) << "the reader waited at a named pipe for a writer";
      EXPECT_FALSE(open);
      EXPECT_EQ(error, c.why);
      if (whole) {
        EXPECT_EQ(contents, "");
      }
    }
  }
}

// A file may read more than its size tells (as those under /proc do, telling 0 bytes): what it
// reads is held up to the bound, and a file that reads past it is refused.
TEST(ContentFile, AFileThatReadsMoreThanItsSizeIsHeldOnlyWithinTheBound) {
  const std::string path = "/proc/self/status";
  std::string error;
  {
    const ContentFile file(path, BOUND, error);
    ASSERT_TRUE(file.IsOpen()) << error;
    ASSERT_EQ(file.Bytes(), 0) << "a file that tells less than it reads";
  }
  std::string contents;
  EXPECT_TRUE(ReadContentFile(path, std::int64_t{1} << 20, contents, error)) << error;
  EXPECT_EQ(contents.rfind("Name:", 0), 0u) << contents;
  ASSERT_GT(contents.size(), 16u);
  contents = "left over";
  EXPECT_FALSE(ReadContentFile(path, 16, contents, error));
  EXPECT_EQ(error, "it grew past the 16 bytes its kind may hold while it was read");
  EXPECT_EQ(contents, "");
}

TEST(ContentFile, AFileAtItsBoundIsReadWhole) {
  TempFolder folder;
  std::string text(BOUND, 'a');
  text.back() = 'z';
  const std::string path = folder.Write("exact.txt", text);
  std::string error;
  {
    const ContentFile file(path, BOUND, error);
    EXPECT_TRUE(file.IsOpen());
    EXPECT_GE(file.Descriptor(), 0);
    EXPECT_EQ(file.Bytes(), BOUND);
    EXPECT_EQ(error, "");
  }
  std::string contents;
  EXPECT_TRUE(ReadContentFile(path, BOUND, contents, error));
  EXPECT_EQ(contents, text);
  EXPECT_EQ(error, "");
  EXPECT_TRUE(ReadContentFile(folder.Write("empty.txt", ""), BOUND, contents, error));
  EXPECT_EQ(contents, "");
}

TEST(ReadableBytes, GivesTheLargestWholeUnitOrTheBytes) {
  struct Case {
    std::int64_t bytes;
    const char* text;
  };
  const Case cases[] = {
      {0, "0 bytes"},
      {1, "1 byte"},
      {1023, "1023 bytes"},
      {1024, "1 KB"},
      {1025, "1025 bytes"},
      {64 * 1024 + 6, "65542 bytes"},
      {16 << 20, "16 MB"},
      {SPARSE_FILE_BYTES, "64 GB"},
      {std::int64_t{3} << 50, "3072 TB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(ReadableBytes(c.bytes), c.text);
  }
}

}  // namespace
