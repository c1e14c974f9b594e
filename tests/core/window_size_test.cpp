#include "core/window_size.h"

#include <gtest/gtest.h>

#include <string>

#include "core/global_attrib_manager.h"
#include "core/number_setting.h"
#include "tests/core/collected_lines.h"
#include "tests/platform/temp_folder.h"

namespace window_size_test {

using EngineManagers::FitWindowToDisplay;
using EngineManagers::GlobalAttribManager;
using EngineManagers::ReadNumberSetting;
using EngineManagers::WindowSize;

// The per-user tables holding the saved size's texts, over a default file of 1280 x 720.
class WindowSizeTest : public ::testing::Test {
 protected:
  WindowSizeTest() {
    attribs.LoadFile(temp.Write("empty.xml", "<GlobalAttribTable/>"));
    attribs.SetDefaultFilePath(temp.Write("Config.xml",
                                          "<GlobalAttribTable><Config><WIN_SIZE_WIDTH>1280</WIN_SIZE_WIDTH>"
                                          "<WIN_SIZE_HEIGHT>720</WIN_SIZE_HEIGHT></Config></GlobalAttribTable>"));
  }
  ~WindowSizeTest() override { attribs.SetDefaultFilePath(""); }

  // The size a start uses on that display: the settings read as start-up reads them, then fitted.
  static WindowSize StartOn(WindowSize display) {
    EngineManagers::ReadEveryNumberSetting();
    const WindowSize saved{ReadNumberSetting<int>("WIN_SIZE_WIDTH", 320), ReadNumberSetting<int>("WIN_SIZE_HEIGHT", 240)};
    return FitWindowToDisplay(saved, display);
  }

  // The key's text in "Config" as the next save writes it.
  std::string Stored(const std::string& key) const { return attribs.GetTables().at("Config").at(key); }

  TempFolder temp;
  GlobalAttribManager& attribs = GlobalAttribManager::Instance();
};

// The size used is fitted to the display; the saved size changes only when it is outside its
// range (320 x 240 and up) or no number, with one line each. A second start prints nothing and
// uses the same size: on a display smaller than the smallest window too.
TEST_F(WindowSizeTest, TheSizeUsedFitsTheDisplayAndTheSavedSizeChangesOnlyOutsideItsRange) {
  struct Case {
    const char* name;
    // The saved texts.
    const char* width;
    const char* height;
    WindowSize display;
    WindowSize used;
    // The texts after the start, for the next save.
    const char* storedWidth;
    const char* storedHeight;
    // Printed by the first start, in the order start-up reads the keys; the second prints nothing.
    const char* printed;
  };
  const Case cases[] = {
      {"within the display", "1280", "720", {1920, 1080}, {1280, 720}, "1280", "720", ""},
      {"the display's own size", "1366", "768", {1366, 768}, {1366, 768}, "1366", "768", ""},
      {"larger than the display", "2560", "1440", {1366, 768}, {1366, 768}, "2560", "1440", ""},
      {"wider than the display", "2000", "700", {1920, 1080}, {1920, 700}, "2000", "700", ""},
      {"display below the smallest window", "1280", "720", {300, 200}, {320, 240}, "1280", "720", ""},
      {"the smallest window on a smaller display", "320", "240", {300, 200}, {320, 240}, "320", "240", ""},
      {"display narrower than the smallest window", "800", "600", {300, 1080}, {320, 600}, "800", "600", ""},
      {"below the range", "100", "0", {1920, 1080}, {320, 240}, "320", "240",
       "ERROR: setting WIN_SIZE_HEIGHT is \"0\", below 240; using 240\n"
       "ERROR: setting WIN_SIZE_WIDTH is \"100\", below 320; using 320\n"},
      {"below the range on a smaller display", "-5", "100", {300, 200}, {320, 240}, "320", "240",
       "ERROR: setting WIN_SIZE_HEIGHT is \"100\", below 240; using 240\n"
       "ERROR: setting WIN_SIZE_WIDTH is \"-5\", below 320; using 320\n"},
      {"no number, the default larger than the display", "wide", "720", {1024, 600}, {1024, 600}, "1280", "720",
       "ERROR: setting WIN_SIZE_WIDTH is \"wide\", not a number; using 1280\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    attribs.SetAttribute<std::string>("WIN_SIZE_WIDTH", c.width);
    attribs.SetAttribute<std::string>("WIN_SIZE_HEIGHT", c.height);
    for (int start = 1; start <= 2; ++start) {
      SCOPED_TRACE("start " + std::to_string(start));
      CollectLines();
      const WindowSize used = StartOn(c.display);
      EXPECT_EQ(CollectedLines(), start == 1 ? c.printed : "");
      EXPECT_EQ(used.width, c.used.width);
      EXPECT_EQ(used.height, c.used.height);
      EXPECT_EQ(Stored("WIN_SIZE_WIDTH"), c.storedWidth);
      EXPECT_EQ(Stored("WIN_SIZE_HEIGHT"), c.storedHeight);
    }
  }
}

}  // namespace window_size_test
