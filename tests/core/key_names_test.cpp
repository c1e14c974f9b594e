/*
 * Checks the key-name helpers. Each key-down passes packed key data first to the modifier tracker
 * and then to the combination builder, which joins the held modifiers in press order with the
 * key's name. Names are spelled out as letters-only words, and each spelled name is registered
 * once, both in the input manager's record and in the global attribute table MEVK_MAP. The fixture
 * clears the singleton's record before each test; the attribute tables are not cleared.
 */
#include "core/key_names.h"

#include "core/global_attrib_manager.h"
#include "core/input_manager.h"
#include "platform/messages.h"

#include <gtest/gtest.h>

namespace key_names_test {

using namespace EngineManagers;

// Sets bit 0, puts the scan code from bit 16 upward and adds the extended flag: KeyData(0x1D) is
// 0x1D << 16 | 1 = 1,900,545.
std::int32_t KeyData(int scanCode, bool extended = false) {
  return static_cast<std::int32_t>(1u | (static_cast<std::uint32_t>(scanCode) << 16) |
                                   (extended ? KEY_DATA_EXTENDED : 0u));
}

const std::int32_t CTRL = KeyData(0x1D);
const std::int32_t RIGHT_CTRL = KeyData(0x1D, true);
const std::int32_t SHIFT = KeyData(0x2A);
const std::int32_t KEY_A = KeyData(0x1E);
const std::int32_t SPACE = KeyData(0x39);

class KeyNamesTest : public testing::Test {
 protected:
  // The record lives in a singleton shared by every test, so it is reset so that each test starts
  // with no held modifiers and no seen names.
  void SetUp() override { InputManager::Instance().keyNames = {}; }
  void KeyDown(std::int32_t keyData) {
    OnKeyDownModifiers(keyData);
    OnKeyDownCombination(keyData);
  }
  KeyNameRecord& record = InputManager::Instance().keyNames;
};

TEST_F(KeyNamesTest, CombinationListsHeldModifiersInOrder) {
  KeyDown(CTRL);
  KeyDown(SHIFT);
  KeyDown(KEY_A);
  EXPECT_EQ(LastKeyCombination(), "Ctrl+Shift+A");

  OnKeyUpModifiers(CTRL);
  KeyDown(SPACE);
  EXPECT_EQ(LastKeyCombination(), "Shift+SPACE");
  OnKeyUpModifiers(SHIFT);
  // Right Ctrl is not tracked as a held modifier here: pressed alone, it becomes the combination
  // itself.
  KeyDown(RIGHT_CTRL);
  EXPECT_EQ(LastKeyCombination(), "RIGHT_CTRL");
}

TEST_F(KeyNamesTest, ModifierKeysLeaveTheCombinationAndAreHeldOnce) {
  KeyDown(KEY_A);
  KeyDown(CTRL);
  // A second Ctrl press neither changes the combination nor adds a second entry.
  KeyDown(CTRL);
  EXPECT_EQ(LastKeyCombination(), "A");
  EXPECT_EQ(record.heldModifiers, (std::vector<std::string>{"Ctrl"}));
}

TEST_F(KeyNamesTest, KeyNamesSpellDigitsAndPunctuation) {
  struct Case {
    const char* name;
    const char* spelled;
  };
  // Underscores and digits become words and punctuation becomes its name; a space, non-ASCII bytes
  // and the empty name pass through unchanged.
  const Case cases[] = {
      {"RIGHT_CTRL", "RIGHTUNDERSCORECTRL"}, {"NUM_5", "NUMUNDERSCOREFIVE"}, {"F10", "FONEZERO"},
      {"'", "APROSTOPHE"},                   {"\\", "BACKSLASH"},            {"NUM_*", "NUMUNDERSCOREASTERISK"},
      {"`", "GRAVE"},                        {"|", "VERTIBAR"},              {"A B", "A B"},
      {"\xC3\x89", "\xC3\x89"},              {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KeyName(c.name), c.spelled);
  }
}

TEST_F(KeyNamesTest, EachKeyNameIsRegisteredOnceWithItsFirstData) {
  KeyDown(RIGHT_CTRL);
  KeyDown(KeyData(0x4C));
  // Registering a name already seen keeps the first data rather than 99.
  RegisterKeyName("RIGHT_CTRL", 99);
  EXPECT_EQ(record.seenNames.size(), 2u);
  EXPECT_EQ(record.seenNames.at("RIGHTUNDERSCORECTRL"), RIGHT_CTRL);
  EXPECT_EQ(record.seenNames.at("NUMUNDERSCOREFIVE"), KeyData(0x4C));
  const GlobalAttribManager& attributes = GlobalAttribManager::Instance();
  // The attribute holds the data as decimal text, so it reads back as the same int.
  EXPECT_EQ(attributes.GetAttribute<std::string>("RIGHTUNDERSCORECTRL", "MEVK_MAP"), std::to_string(RIGHT_CTRL));
  EXPECT_EQ(attributes.GetAttribute<int>("NUMUNDERSCOREFIVE", "MEVK_MAP"), KeyData(0x4C));
}

TEST_F(KeyNamesTest, AKeyWithoutANameIsCombinedButNeverRegistered) {
  KeyDown(CTRL);
  KeyDown(KeyData(0x7F));
  // The unnamed key contributes an empty name, which leaves the trailing plus.
  EXPECT_EQ(LastKeyCombination(), "Ctrl+");
  EXPECT_EQ(record.seenNames.count(""), 0u);
  // The one seen name is Ctrl's own.
  EXPECT_EQ(record.seenNames.size(), 1u);
  const GlobalAttribManager::Tables& tables = GlobalAttribManager::Instance().GetTables();
  ASSERT_EQ(tables.count("MEVK_MAP"), 1u);
  EXPECT_EQ(tables.at("MEVK_MAP").count(""), 0u);
}

}  // namespace key_names_test
