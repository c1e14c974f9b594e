#pragma once

#include "core/core_manager.h"

#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>

// Fixed notation with six decimals: 12.5 -> "12.500000".
std::string DoubleToString(double value);

namespace EngineManagers {

// A line log stamped with the seconds since start, plus a once-per-second heartbeat line. Lines
// are always formatted; they reach a file only once OpenFile has opened one, which the game
// itself never does.
class DebugManager final : public ICoreManager {
 public:
  static DebugManager& Instance();

  int StartUp() override { return 0; }
  // The heartbeat: writes a bare time stamp when more than a second passed since the last one.
  void Update() override;
  // Closes the log file when it is open.
  int ShutDown() override;

  // One line: "[DEBUG::<seconds>] " and then each piece followed by one blank.
  template <typename... Pieces>
  void Log(const Pieces&... pieces) {
    LogPieces({std::string_view(pieces)...});
  }
  template <typename... Pieces>
  void LogDoesNotExist(const Pieces&... pieces) {
    LogPieces({std::string_view(pieces)..., std::string_view(" doesn't exist!")});
  }
  void LogPieces(std::initializer_list<std::string_view> pieces);

  // Opens (and empties) the log file; false when it cannot be opened.
  bool OpenFile(const std::string& path);
  const std::string& FileName() const { return _fileName; }
  // Seconds since start of the last heartbeat line.
  double LastHeartbeat() const { return _lastHeartbeat; }

 private:
  DebugManager() = default;

  bool _atLineStart = true;
  std::string _separator = " ";
  std::string _prefix = "[DEBUG::";
  std::string _lineEnd = "\n";
  std::string _lineBuffer;
  std::ofstream _output;
  std::string _fileName = "DEBUG_INFO.txt";
  double _lastHeartbeat = 0.0;
};

}  // namespace EngineManagers
