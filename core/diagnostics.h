#pragma once

#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

// The one way a problem is told: a record goes to the innermost live Collector, or, when none
// lives, is printed as one line (standard output, or standard error for a failure; a DEBUG record
// goes to the debug log instead). A content file's problem line is printed once in a run, however
// often the file is read; an event's line each time the event happens.
namespace Diagnostics {

enum class Severity {
  DEBUG,    // kept in the debug log (a file, when one is open), never printed
  INFO,     // progress, not a problem
  ERROR,    // bad or missing content, or a call that cannot be done; the program goes on
  FAILURE,  // a part of the program cannot start (window, graphics, sound, the program itself)
};

// What an ERROR line tells, which decides how often it is printed.
enum class Cause {
  // A problem of a content file's text, met again each time the file is read (a sprite sheet by
  // every interface that draws from it): printed the first time its whole line is met in a run.
  CONTENT,
  // Something that happened (a save that failed, a script's target not found): printed each time.
  EVENT,
};

struct Record {
  Severity severity = Severity::ERROR;
  // What the problem is about: a file, a component, a reader.
  std::string subject;
  // The line as printed, without its line end.
  std::string text;
  Cause cause = Cause::CONTENT;
};

void Report(const Record& record);
void Report(Severity severity, std::string subject, std::string text);
// Passes on what a reader met.
void Report(const std::vector<Record>& records);
// The text these records would print on standard output (INFO and ERROR), each with a line end.
std::string Printed(const std::vector<Record>& records);

// Records a line written with <<, when it goes out of scope.
class Line {
 public:
  Line(Severity lineSeverity, std::string lineSubject, Cause lineCause = Cause::CONTENT)
      : severity(lineSeverity), subject(std::move(lineSubject)), cause(lineCause) {}
  ~Line();
  Line(const Line&) = delete;
  Line& operator=(const Line&) = delete;

  template <typename T>
  Line& operator<<(const T& piece) {
    text << piece;
    return *this;
  }

 private:
  Severity severity;
  std::string subject;
  Cause cause;
  std::ostringstream text;
};

// A content file's problem: printed once in a run.
inline Line Error(std::string subject) { return Line(Severity::ERROR, std::move(subject)); }
// An event's problem: printed each time it happens.
inline Line EventError(std::string subject) { return Line(Severity::ERROR, std::move(subject), Cause::EVENT); }
inline Line Debug(std::string subject) { return Line(Severity::DEBUG, std::move(subject)); }
inline Line Info(std::string subject) { return Line(Severity::INFO, std::move(subject)); }
inline Line Failure(std::string subject) { return Line(Severity::FAILURE, std::move(subject)); }

// Gathers the records reported while it lives instead of printing them (DEBUG records still reach
// the debug log). Collectors nest: the innermost gets the records.
class Collector {
 public:
  Collector();
  ~Collector();
  Collector(const Collector&) = delete;
  Collector& operator=(const Collector&) = delete;

  const std::vector<Record>& Records() const { return records; }
  // The texts of the records, in order; DEBUG and INFO records only when asked for.
  std::vector<std::string> Texts(bool withInfo = false) const;
  // The texts that would have gone to standard output (INFO and ERROR), each with a line end.
  std::string Printed() const;
  // The records that are problems (not DEBUG or INFO).
  std::vector<Record> Problems() const;

 private:
  friend void Report(const Record& record);
  Collector* outer;
  std::vector<Record> records;
};

}  // namespace Diagnostics

// What a reader gives back: its result and the problems it met on the way.
template <typename T>
struct ReadResult {
  T value{};
  std::vector<Diagnostics::Record> problems;
};

namespace Diagnostics {

// Runs a reader under a Collector and gives what it read with what it reported on the way, nested
// readers' lines included, for the caller to pass on (Report) or act on. DEBUG records are left
// out: they have reached the debug log already.
template <typename Read>
auto Gathered(Read&& read) -> ReadResult<std::invoke_result_t<Read&>> {
  ReadResult<std::invoke_result_t<Read&>> result;
  Collector collector;
  result.value = read();
  for (const Record& record : collector.Records()) {
    if (record.severity != Severity::DEBUG) result.problems.push_back(record);
  }
  return result;
}

}  // namespace Diagnostics
