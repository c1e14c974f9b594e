#include "core/diagnostics.h"

#include "core/debug_manager.h"

#include <iostream>
#include <mutex>
#include <unordered_set>

namespace Diagnostics {

namespace {

std::mutex& Guard() {
  static std::mutex guard;
  return guard;
}

bool IsProblem(Severity severity) { return severity == Severity::ERROR || severity == Severity::FAILURE; }

Collector*& Innermost() {
  static Collector* innermost = nullptr;
  return innermost;
}

// The content problem lines printed so far, whole. A file read many times (a sprite sheet by every
// interface that draws from it) meets the same problem each time; the player is told it once.
std::unordered_set<std::string>& PrintedContentProblems() {
  static std::unordered_set<std::string> printed;
  return printed;
}

}  // namespace

void Report(const Record& record) {
  std::lock_guard<std::mutex> lock(Guard());
  // The debug log is not printing: it keeps its lines while a collector gathers them too.
  if (record.severity == Severity::DEBUG) EngineManagers::DebugManager::Instance().LogPieces({record.text});
  if (Collector* collector = Innermost()) {
    collector->records.push_back(record);
    return;
  }
  if (record.severity == Severity::DEBUG) return;
  if (record.severity == Severity::FAILURE) {
    // Whatever went to standard output first stays before the failure.
    std::cout.flush();
    std::cerr << record.text << std::endl;
  } else if (record.severity == Severity::INFO || record.cause == Cause::EVENT ||
             PrintedContentProblems().insert(record.text).second) {
    std::cout << record.text << std::endl;
  }
}

void Report(Severity severity, std::string subject, std::string text) {
  Report(Record{severity, std::move(subject), std::move(text)});
}

void Report(const std::vector<Record>& records) {
  for (const Record& record : records) Report(record);
}

Line::~Line() {
  std::string line = text.str();
  if (!line.empty() && line.back() == '\n') line.pop_back();
  Report(Record{severity, std::move(subject), std::move(line), cause});
}

Collector::Collector() {
  std::lock_guard<std::mutex> lock(Guard());
  outer = Innermost();
  Innermost() = this;
}

Collector::~Collector() {
  std::lock_guard<std::mutex> lock(Guard());
  Innermost() = outer;
}

std::vector<std::string> Collector::Texts(bool withInfo) const {
  std::vector<std::string> texts;
  for (const Record& record : records) {
    if (withInfo || IsProblem(record.severity)) texts.push_back(record.text);
  }
  return texts;
}

std::string Printed(const std::vector<Record>& records) {
  std::string printed;
  for (const Record& record : records) {
    if (record.severity == Severity::INFO || record.severity == Severity::ERROR) printed += record.text + "\n";
  }
  return printed;
}

std::string Collector::Printed() const { return Diagnostics::Printed(records); }

std::vector<Record> Collector::Problems() const {
  std::vector<Record> problems;
  for (const Record& record : records) {
    if (IsProblem(record.severity)) problems.push_back(record);
  }
  return problems;
}

}  // namespace Diagnostics
