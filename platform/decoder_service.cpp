#include "platform/decoder_service.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "platform/process_memory.h"

namespace Platform {

namespace {

// Ends the decoder's group: the decoder and whatever its libraries started.
void EndTheGroup(int) { kill(0, SIGKILL); }

// Reads the next request whole and acknowledges it. What holds the process before then (a stop, its
// serving thread held, its allocator held by a library's thread) holds the acknowledgement, so the
// request goes to a fresh process rather than counting its limits here.
bool TakeRequest(int socket, std::string& request) {
  std::uint32_t length = 0;
  if (!ReceiveAll(socket, &length, sizeof length) || length > MAX_DECODER_REQUEST_BYTES) return false;
  request.assign(length, '\0');
  return ReceiveAll(socket, request.data(), request.size()) && SendAll(socket, &DECODER_TAKEN, sizeof DECODER_TAKEN);
}

}  // namespace

DecoderService::DecoderService(const char* name, bool (*serve)(int socket, const std::string& request)) {
  const char* asked = std::getenv(DECODER_VARIABLE);
  if (asked == nullptr) return;
  char service[64] = {};
  long long parent = 0;
  long long memoryBytes = 0;
  if (std::sscanf(asked, "%63s %lld %lld", service, &parent, &memoryBytes) != 3 || std::strcmp(service, name) != 0) {
    return;
  }
  // A variable left in a program's environment by chance names no socket: the program goes on.
  int type = 0;
  socklen_t size = sizeof type;
  if (getsockopt(DECODER_SOCKET, SOL_SOCKET, SO_TYPE, &type, &size) != 0) return;
  // The group ends with the thread that started the decoder: what a library forked goes too, which
  // the kernel's signal to the decoder alone would leave running.
  struct sigaction ending = {};
  ending.sa_handler = EndTheGroup;
  sigaction(SIGHUP, &ending, nullptr);
  prctl(PR_SET_PDEATHSIG, SIGHUP);
  if (getppid() != parent) _exit(1);
  // It holds nothing of the program's but its socket.
  close_range(DECODER_SOCKET + 1, ~0U, 0);
#ifndef __SANITIZE_ADDRESS__
  // Between two of the parent's looks at its memory, an allocation fails past a few times the
  // limit. (The address sanitizer reserves terabytes for itself: there the parent's looks alone.)
  const int statm = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  const ProcessMemory start = MemoryOf(statm);
  if (statm >= 0) close(statm);
  if (start.addressSpace > 0) {
    const auto space = static_cast<rlim_t>(start.addressSpace + DECODER_ADDRESS_SPACE_LIMITS * memoryBytes);
    const rlimit addressSpace{space, space};
    setrlimit(RLIMIT_AS, &addressSpace);
  }
#endif
  // A fault of the libraries ends the process as the signal's default: the address sanitizer's
  // own report would end it otherwise, with a status of its own.
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) std::signal(signal, SIG_DFL);
  // Ready: what the process holds from here on is its own doing.
  if (!SendAll(DECODER_SOCKET, &DECODER_READY, sizeof DECODER_READY)) _exit(1);
  for (std::string request; TakeRequest(DECODER_SOCKET, request) && serve(DECODER_SOCKET, request);) {
  }
  // Its socket closed, which its program's end does before the kernel's signal comes: the group
  // ends here, not only with that signal.
  EndTheGroup(SIGKILL);
  _exit(0);
}

bool SendAll(int socket, const void* bytes, std::size_t count) {
  const auto* at = static_cast<const char*>(bytes);
  while (count > 0) {
    const ssize_t sent = send(socket, at, count, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    at += sent;
    count -= static_cast<std::size_t>(sent);
  }
  return true;
}

bool ReceiveAll(int socket, void* bytes, std::size_t count) {
  auto* at = static_cast<char*>(bytes);
  while (count > 0) {
    const ssize_t got = read(socket, at, count);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    at += got;
    count -= static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace Platform
