#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Platform {

// A program's entry as a decoder: a copy of this program started by DecoderProcess for the
// service of this name serves on its socket before `main` runs, and ends when the socket closes.
// Each request is taken (read whole and acknowledged) here, then handed to `serve`, which writes
// its answer on the socket; the process ends when `serve` returns false. Each service is one object
// of this type, at namespace scope, in a file every program that asks for it links.
class DecoderService {
 public:
  DecoderService(const char* name, bool (*serve)(int socket, const std::string& request));
};

// How DecoderProcess starts a program as a decoder: the variable that names the service ("<service>
// <parent's id> <memory limit in bytes>"), the descriptor of its socket, and what it sends once
// started, before it serves.
inline constexpr const char* DECODER_VARIABLE = "QUORVANE_DECODER";
inline constexpr int DECODER_SOCKET = 3;
inline constexpr char DECODER_READY = 'R';
// A request goes out as its length (four bytes) and its bytes; the decoder sends this once it has
// read it whole. The longest request fits the socket's buffer, so that sending one never waits on
// the process.
inline constexpr char DECODER_TAKEN = 'T';
inline constexpr std::uint32_t MAX_DECODER_REQUEST_BYTES = 1 << 17;
// The address space a decoder may add beyond its start, in memory limits: room for what libraries
// reserve and never touch.
inline constexpr long long DECODER_ADDRESS_SPACE_LIMITS = 4;

// The decoder's side of its socket: writes all `count` bytes, or reads exactly `count` bytes,
// waiting for them; false at the socket's end or when it fails.
bool SendAll(int socket, const void* bytes, std::size_t count);
bool ReceiveAll(int socket, void* bytes, std::size_t count);

}  // namespace Platform
