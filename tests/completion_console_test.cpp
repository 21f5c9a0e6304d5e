// Tab in a file name's line that a Windows console edits itself, over a
// scripted console that returns what Wine's console, Microsoft's classic
// one and its current one each return when a Tab ends the read: wherever
// the cursor stands, the name before it is completed, the rest of the line
// goes, and the screen shows the prompt and the completed line alone.

#include <gtest/gtest.h>

#include <string>

#include "console.h"
#include "fake-console.h"
#include "tab-prompt.h"

namespace {

const std::string kLeft = "\x1b[D";
const std::string kHome = "\x1b[H";
const std::string kSmiley = "\xf0\x9f\x98\x80";  // U+1F600: two UTF-16 units

class TabInAWindowsConsole : public TabFolder {};

const char* consolename(ConsoleWindows c) {
  if (c == ConsoleWindows::kWine) return "Wine";
  return c == ConsoleWindows::kClassica ? "classic" : "current";
}

TEST_P(TabInAWindowsConsole, SameLineAndScreenOnEveryConsole) {
  const TabCase& c = GetParam();
  for (ConsoleWindows console :
       {ConsoleWindows::kWine, ConsoleWindows::kClassica, ConsoleWindows::kAttuale}) {
    SCOPED_TRACE(consolename(console));
    Modello m;
    m.righeacaratteri = true;
    m.rigafile = true;
    m.fineriga = 0x1A;
    m.windows = console;
    finta({{c.keys}}, true, m);
    char field[19];
    scrivi(kPrompt);
    leggirigafile(field);
    EXPECT_EQ(std::string(field), c.line);
    EXPECT_EQ(fintoschermo(), c.screen);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Completion, TabInAWindowsConsole,
    testing::Values(
        TabCase{"AtTheEnd", "dol\t\r", "dolce", "\n" + kRiga + "dolce\n"},
        // Wine's two Lefts stop inside the surrogate pair, Microsoft's before
        // it; the classic console's Tab takes the pair's first half, or the
        // character after the pair.
        TabCase{"InTheMiddleBeforeACharacterPastTheFirstPlane",
                "dol" + kSmiley + "x" + kLeft + kLeft + "\t\r", "dolce",
                "\n" + kRiga + "dolce\n"},
        TabCase{"AtTheStartBeforeACharacterPastTheFirstPlane", kSmiley + "do" + kHome + "\t\r",
                "do", "\n" + kRiga + "do\n"},
        TabCase{"NothingMatchesTheRestGoesAllTheSame",
                "xy" + kSmiley + "z" + kLeft + kLeft + "\t\r", "xy", "\n" + kRiga + "xy\n"},
        TabCase{"TypingGoesOnFromTheCompletedText", "dox" + kLeft + "\tr\t\r", "dormi",
                "\n" + kRiga + "dormi\n"},
        // The Tab after a Tab that left "do", in the middle of the line or at
        // its end, lists both names and writes the prompt and the line again.
        TabCase{"ListingAfterATabInTheMiddle", "dox" + kLeft + "\t\tl\t\r", "dolce",
                "\n" + kRiga + "do\ndolce  dormi\n" + kRiga + "dolce\n"}),
    [](const testing::TestParamInfo<TabCase>& i) { return std::string(i.param.name); });

}  // namespace
