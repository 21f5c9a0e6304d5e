// Tab at a file-name prompt that Velmora edits itself, over the scripted
// console as a terminal, judged on the screen it leaves: the name completed
// in place as far as the data files agree, the candidates listed under the
// line at the second Tab, and Tab doing nothing where nothing fits or the
// cursor is not at the line's end.

#include <gtest/gtest.h>

#include <string>

#include "console.h"
#include "fake-console.h"
#include "fake-terminal.h"
#include "tab-prompt.h"

namespace {

class TabAtATerminal : public TabFolder {};

TEST_P(TabAtATerminal, CompletesInPlaceOrLists) {
  const TabCase& c = GetParam();
  fintolocale("C");
  finta({{c.keys}}, true);
  char field[19];
  scrivi(kPrompt);
  leggirigafile(field);
  svuotauscita();
  EXPECT_EQ(std::string(field), c.line);
  EXPECT_EQ(resa(fintauscita()), c.screen);
}

INSTANTIATE_TEST_SUITE_P(
    Completion, TabAtATerminal,
    testing::Values(
        TabCase{"OneNameFits", "dol\t\r", "dolce", "\n" + kRiga + "dolce@2,0"},
        TabCase{"AsFarAsTheNamesAgree", "d\t\r", "do", "\n" + kRiga + "do@2,0"},
        TabCase{"TheSecondTabLists", "d\t\tr\t\r", "dormi",
                "\n" + kRiga + "do\ndolce  dormi\n" + kRiga + "dormi@4,0"},
        TabCase{"NothingFits", "x\t\t\r", "x", "\n" + kRiga + "x@2,0"},
        TabCase{"NotAtTheLinesEnd", "dol\x1b[D\t\r", "dol", "\n" + kRiga + "dol@2,0"}),
    [](const testing::TestParamInfo<TabCase>& i) { return std::string(i.param.name); });

}  // namespace
