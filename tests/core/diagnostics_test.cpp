/*
 * Tests how Diagnostics routes records. With no collector, ERROR and INFO go to standard output,
 * FAILURE to standard error and DEBUG nowhere. A content problem prints once per run, keyed on its
 * whole line, while INFO lines and events print every time. A Collector in scope takes every
 * record instead of printing, and the innermost one wins. Gathered runs a reader under its own
 * collector and returns its value with what it reported, and ReadResult problems can later be
 * passed to Report. The streaming helpers build one record per statement.
 */
#include "core/diagnostics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Diagnostics::Collector;
using Diagnostics::Record;
using Diagnostics::Severity;

TEST(Diagnostics, PrintsEachSeverityOnItsStreamWithoutCollector) {
  struct Case {
    Severity severity;
    const char* out;
    const char* err;
  };
  const std::vector<Case> cases = {
      {Severity::ERROR, "Tile map: a.tilemap: no element; the map is empty\n", ""},
      {Severity::INFO, "Tile map: a.tilemap: no element; the map is empty\n", ""},
      {Severity::FAILURE, "", "Tile map: a.tilemap: no element; the map is empty\n"},
      {Severity::DEBUG, "", ""},
  };
  for (const Case& c : cases) {
    // Severity is traced by its integer value.
    SCOPED_TRACE(static_cast<int>(c.severity));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The same line is reported under each severity, so only the stream it lands on differs.
    Diagnostics::Report(c.severity, "a.tilemap", "Tile map: a.tilemap: no element; the map is empty");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
    EXPECT_EQ(err, c.err);
  }
}

// A problem met again (a file read by every interface that uses it) is printed once in a run; a
// different problem, and progress, are printed every time. A collector still gets every record.
TEST(Diagnostics, AnErrorLineIsPrintedOncePerRunAndInfoEachTime) {
  testing::internal::CaptureStdout();
  for (int i = 0; i < 3; ++i) {
    // The ERROR line repeats three times but prints once; the INFO line prints all three times.
    Diagnostics::Report(Severity::ERROR, "b.xml", "Sprite sheet: b.xml: it holds 64 GB; the sheet is empty");
    Diagnostics::Report(Severity::INFO, "b.xml", "Sprite sheet b.xml read");
  }
  // A different subject and text is a new problem and prints.
  Diagnostics::Report(Severity::ERROR, "c.xml", "Sprite sheet: c.xml: it holds 64 GB; the sheet is empty");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Sprite sheet: b.xml: it holds 64 GB; the sheet is empty\n"
            "Sprite sheet b.xml read\nSprite sheet b.xml read\nSprite sheet b.xml read\n"
            "Sprite sheet: c.xml: it holds 64 GB; the sheet is empty\n");
  const Collector collector;
  // Under a collector the repeated error is still recorded, though it would not be printed again.
  Diagnostics::Report(Severity::ERROR, "b.xml", "Sprite sheet: b.xml: it holds 64 GB; the sheet is empty");
  EXPECT_EQ(collector.Records().size(), 1u);
}

// Each content problem line is its own, to the last word: two lines of the same file that differ
// only at their ends are both printed, each once.
TEST(Diagnostics, AContentProblemIsPrintedOnceInARunKeyedOnItsWholeLine) {
  const char* const lines[] = {
      "Sprite sheet: d.xml: a sprite element has no n attribute; skipped",
      "Sprite sheet: d.xml: a sprite element has no n attribute; kept",
      "Sprite sheet: d.xml: a sprite element has no n attribute; skipped",
      "Sprite sheet: d.xml: a sprite element has no n attribute",
  };
  testing::internal::CaptureStdout();
  // The third line equals the first and is dropped; the fourth is a prefix of the others yet a
  // different whole line, so it prints.
  for (const char* line : lines) Diagnostics::Error("d.xml") << line;
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Sprite sheet: d.xml: a sprite element has no n attribute; skipped\n"
            "Sprite sheet: d.xml: a sprite element has no n attribute; kept\n"
            "Sprite sheet: d.xml: a sprite element has no n attribute\n");
}

// An event (a save that fails, a script's target not found) is told each time it happens, also
// when its line is one printed before, as an event or as a content problem.
TEST(Diagnostics, AnEventIsPrintedEachTimeItHappens) {
  const std::string line = "ERROR: cannot write e.xml: Permission denied; nothing is written";
  testing::internal::CaptureStdout();
  // The first Error prints, and both EventError calls print though the line is the same. The
  // Record built with Cause::EVENT prints as an event, and the final Error is dropped as already
  // printed: four lines in all.
  Diagnostics::Error("e.xml") << line;
  Diagnostics::EventError("e.xml") << line;
  Diagnostics::EventError("e.xml") << line;
  Diagnostics::Report(Record{Severity::ERROR, "e.xml", line, Diagnostics::Cause::EVENT});
  Diagnostics::Error("e.xml") << line;
  EXPECT_EQ(testing::internal::GetCapturedStdout(), line + "\n" + line + "\n" + line + "\n" + line + "\n");
}

// A reader's records keep what they tell when passed on: its events are printed each time.
TEST(Diagnostics, GatheredEventsStayEventsWhenPassedOn) {
  const auto read = [] {
    // Each call runs the reader under Gathered, so its event comes back in problems instead of
    // being printed.
    return Diagnostics::Gathered([] {
      Diagnostics::EventError("Reader") << "ERROR: COULDN'T FIND TARGET Gathered";
      return 0;
    });
  };
  testing::internal::CaptureStdout();
  Diagnostics::Report(read().problems);
  // Passing the gathered records on twice prints twice, which shows that the event cause is kept
  // in each record.
  Diagnostics::Report(read().problems);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ERROR: COULDN'T FIND TARGET Gathered\nERROR: COULDN'T FIND TARGET Gathered\n");
}

TEST(Diagnostics, LineFormatsLikeAStreamAndDropsOneLineEnd) {
  Collector collector;
  // Values format as a stream would (0.5, 1), and one trailing newline is removed, so "two\n\n"
  // keeps one.
  Diagnostics::Error("Camera_C") << "Camera_C: _zoom " << 0.5 << " is not above " << 1 << "\n";
  Diagnostics::Info("Stage") << "Stage 0 started!";
  Diagnostics::Error("x") << "two\n\n";
  ASSERT_EQ(collector.Records().size(), 3u);
  EXPECT_EQ(collector.Records()[0].text, "Camera_C: _zoom 0.5 is not above 1");
  EXPECT_EQ(collector.Records()[0].subject, "Camera_C");
  EXPECT_EQ(collector.Records()[0].severity, Severity::ERROR);
  EXPECT_EQ(collector.Records()[1].severity, Severity::INFO);
  EXPECT_EQ(collector.Records()[2].text, "two\n");
}

TEST(Diagnostics, CollectorGathersInsteadOfPrinting) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  std::vector<Record> records;
  std::string printed;
  {
    Collector collector;
    Diagnostics::Report(Severity::ERROR, "Config.xml", "ERROR: setting X is \"a\", not a number; using 1");
    Diagnostics::Report(Severity::INFO, "Stage", "Stage 0 started!");
    Diagnostics::Report(Severity::FAILURE, "Graphics", "Graphics: no usable OpenGL 3.2 context on the window");
    Diagnostics::Report(Severity::DEBUG, "Level", "Level:  Prison  is already active!");
    records = collector.Records();
    printed = collector.Printed();
    // Texts() holds only ERROR and FAILURE records, Texts(true) all four, and Problems() the same
    // two as records with their subjects.
    EXPECT_EQ(collector.Texts(), (std::vector<std::string>{"ERROR: setting X is \"a\", not a number; using 1",
                                                           "Graphics: no usable OpenGL 3.2 context on the window"}));
    EXPECT_EQ(collector.Texts(true).size(), 4u);
    ASSERT_EQ(collector.Problems().size(), 2u);
    EXPECT_EQ(collector.Problems()[0].subject, "Config.xml");
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(records.size(), 4u);
  // Printed() holds what would have reached standard output, ERROR and INFO, but not FAILURE or
  // DEBUG.
  EXPECT_EQ(printed, "ERROR: setting X is \"a\", not a number; using 1\nStage 0 started!\n");
}

TEST(Diagnostics, InnermostCollectorGetsTheRecordsAndTheOuterOneResumes) {
  Collector outer;
  Diagnostics::Report(Severity::ERROR, "a", "first");
  {
    // While the inner collector lives it alone gets records; once it is destroyed the outer one
    // receives again.
    Collector inner;
    Diagnostics::Report(Severity::ERROR, "b", "second");
    EXPECT_EQ(inner.Texts(), std::vector<std::string>{"second"});
  }
  Diagnostics::Report(Severity::ERROR, "c", "third");
  EXPECT_EQ(outer.Texts(), (std::vector<std::string>{"first", "third"}));
}

TEST(Diagnostics, ReportPassesOnWhatAReaderMet) {
  ReadResult<int> read{7, {{Severity::ERROR, "f.xml", "one"}, {Severity::ERROR, "f.xml", "two"}}};
  Collector collector;
  // Report passes each record on in order and leaves the value untouched.
  Diagnostics::Report(read.problems);
  EXPECT_EQ(read.value, 7);
  EXPECT_EQ(collector.Texts(), (std::vector<std::string>{"one", "two"}));
}

TEST(Diagnostics, GatheredGivesTheValueWithWhatTheReaderReportedAndPrintsNothing) {
  Collector outer;
  // Gathered keeps INFO and ERROR records in problems but drops DEBUG, and the outer collector
  // receives none of them.
  const ReadResult<int> read = Diagnostics::Gathered([] {
    Diagnostics::Info("Reader") << "reading f.xml";
    Diagnostics::Debug("Reader") << "a trace";
    Diagnostics::Error("Reader") << "f.xml: no root";
    return 3;
  });
  EXPECT_EQ(read.value, 3);
  ASSERT_EQ(read.problems.size(), 2u);
  EXPECT_EQ(read.problems[0].text, "reading f.xml");
  EXPECT_EQ(read.problems[1].text, "f.xml: no root");
  EXPECT_EQ(read.problems[1].severity, Severity::ERROR);
  EXPECT_TRUE(outer.Records().empty());
}
