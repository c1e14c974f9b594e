#pragma once

// A decoder service for the tests of the decoder's process ("test"): each request is a letter and
// four bytes, and the letter says what the process does, as a library beneath a real decoder
// might (test_decoder.cpp lists them). Its answers are four bytes.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/decoder_process.h"
#include "platform/kept_decoder.h"

inline constexpr const char* TEST_SERVICE = "test";

// Small limits, so that passing them is quick; a request that passes another has time enough
// (filling memory is slow on a busy virtual machine).
inline constexpr std::int64_t TEST_MEMORY = std::int64_t{64} << 20;
inline constexpr Platform::DecoderLimits PATIENT{TEST_MEMORY, std::chrono::seconds(60), std::chrono::seconds(60)};
inline constexpr Platform::DecoderLimits LITTLE_PROCESSING{TEST_MEMORY, std::chrono::milliseconds(1500),
                                                           PATIENT.time};
inline constexpr Platform::DecoderLimits LITTLE_TIME{TEST_MEMORY, PATIENT.processing, std::chrono::milliseconds(1500)};

// The answer of a request, or "refused: " and why it failed; the answer read whole is told. A
// decoder's attempts (requests its processes took) are added to `attempts`.
std::string Answer(Platform::DecoderProcess& process, const std::string& request);
std::string Answer(Platform::KeptDecoder& decoder, const std::string& request, int* attempts = nullptr);

// A request of `letter` carrying a number, and the number an answer carries.
std::string Request(char letter, std::uint32_t number);
std::uint32_t NumberIn(const std::string& answer);

// Waits, polling, until `done` is true: false when it is still false after `within`, by default a
// minute, long past what any wait here takes on a busy machine.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds within = std::chrono::minutes(1));

// The processes of a process group that have not ended (zombies, ended but not waited for, do
// not count).
int LivingProcessesOfGroup(pid_t group);

// Descriptors open in this process.
int OwnDescriptorCount();
