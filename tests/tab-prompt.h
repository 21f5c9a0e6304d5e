// What the tests of Tab at the listing's file-name prompt share, whichever
// console edits the line: the prompt and its row on the screen, a case of
// keys and what they leave, and a scratch folder holding two data files.

#ifndef VELMORA_TESTS_TAB_PROMPT_H_
#define VELMORA_TESTS_TAB_PROMPT_H_

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "filesystem.h"
#include "tempdir.h"

/// The listing's file-name prompt, as Velmora writes it.
inline const char kPrompt[] = "\n\tInserisci il nome del file che contiene i dati : ";
/// The prompt's row on the screen, the tab drawn to column 8.
inline const std::string kRiga = "        Inserisci il nome del file che contiene i dati : ";

/// Keys typed at the prompt, and what they leave.
struct TabCase {
  const char* name;
  std::string keys;
  std::string line;    // the line read
  std::string screen;  // the screen after it, from its top row, as the test renders it
};

inline void PrintTo(const TabCase& c, std::ostream* os) { *os << c.name; }

/// Runs in a scratch folder, made current, holding dolce.txt and dormi.txt.
class TabFolder : public testing::TestWithParam<TabCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(creafilevuoto("dolce.txt"));
    ASSERT_TRUE(creafilevuoto("dormi.txt"));
  }

 private:
  CartellaCorrente folder_;  // the current folder, made before SetUp
};

#endif  // VELMORA_TESTS_TAB_PROMPT_H_
