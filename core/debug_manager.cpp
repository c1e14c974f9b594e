/*
 * Writes the debug log: LogPieces builds one stamped line per call and Update writes a bare stamp
 * at most once a second. Both take their time from TimeManager and write only while the stream
 * that OpenFile opened is open.
 */
#include "core/debug_manager.h"

#include "core/time_manager.h"

#include <cstdio>

std::string DoubleToString(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

namespace EngineManagers {

DebugManager& DebugManager::Instance() {
  static DebugManager manager;
  return manager;
}

void DebugManager::Update() {
  if (!_output.is_open()) return;
  const double now = TimeManager::Instance().GetTimeSinceStart();
  // Strictly more than a second: after a beat at 2.0, a call at 3.0 writes nothing and one at 3.01
  // writes.
  if (now - _lastHeartbeat > 1.0) {
    _output << _prefix << DoubleToString(now) << "] \n";
    _output.flush();
    _lastHeartbeat = now;
  }
}

int DebugManager::ShutDown() {
  if (_output.is_open()) _output.close();
  return 0;
}

void DebugManager::LogPieces(std::initializer_list<std::string_view> pieces) {
  if (_atLineStart) {
    _lineBuffer = _prefix + DoubleToString(TimeManager::Instance().GetTimeSinceStart()) + "] ";
    _atLineStart = false;
  }
  for (std::string_view piece : pieces) {
    _lineBuffer += piece;
    // The blank follows the last piece too, just before the line end.
    _lineBuffer += _separator;
  }
  _lineBuffer += _lineEnd;
  if (_output.is_open()) {
    _output << _lineBuffer;
    _output.flush();
  }
  _lineBuffer.clear();
  _atLineStart = true;
}

bool DebugManager::OpenFile(const std::string& path) {
  if (_output.is_open()) _output.close();
  _output.open(path, std::ios::out | std::ios::trunc);
  return _output.is_open();
}

}  // namespace EngineManagers
