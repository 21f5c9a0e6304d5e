// The plain form of the line, for a terminal that takes no escape
// sequences: what is written for each key, and what the screen then shows.

#include <gtest/gtest.h>

#include <string>

#include "editor.h"
#include "fake-terminal.h"

namespace {

struct CasoPiano {
  const char* nome;
  std::string prompt;
  std::string tasti;   // typed into the line, ESC keys as 3 bytes
  std::string eco;     // what the editor writes after the prompt, exactly
  std::string schermo; // and what the screen then shows, with the cursor
};

void PrintTo(const CasoPiano& c, std::ostream* o) { *o << c.nome; }

class Piano : public testing::TestWithParam<CasoPiano> {};

/// The plain form, for a terminal that takes no escape sequences: typed at
/// the end as typed, erased at the end as "\b \b", anything else as CR, the
/// prompt line and the line again, spaces over the rest of the old line and
/// backspaces to the cursor.  Nothing wraps.
TEST_P(Piano, SenzaSequenze) {
  const CasoPiano& c = GetParam();
  static Riga r;
  static Vista v;
  static Cronologia h;
  v.semplice = true;
  std::string eco;
  iniziariga(r, v, h, c.prompt, 80, 24, true, eco);
  CaratteriRiga m;
  m.cancella = 0x7F;
  m.cancellariga = 0x15;
  m.cancellaparola = 0x17;
  m.ristampa = 0x12;
  for (std::size_t i = 0; i < c.tasti.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(c.tasti[i]);
    if (b == 0x1B) {
      tastoriga(r, v, h, reinterpret_cast<const unsigned char*>(c.tasti.data()) + i, 3, m, eco);
      i += 2;
    } else {
      modificariga(r, v, h, b, m, eco);
    }
  }
  v.semplice = false;
  EXPECT_EQ(eco, c.eco);
  EXPECT_EQ(resa(c.prompt + eco), c.schermo);
}

const std::string kSinistra = "\x1b[D";

INSTANTIATE_TEST_SUITE_P(
    Casi, Piano,
    testing::Values(
        CasoPiano{"Digitato", ">", "abc", "abc", ">abc@0,4"},
        CasoPiano{"CancellatoInFondo", ">", "abc\x7f", "abc\b \b", ">ab@0,3"},
        CasoPiano{"ParolaInFondo", ">", "ab cd\x17", "ab cd\b \b\b \b", ">ab@0,4"},
        CasoPiano{"TabComeSpazi", "", "a\tb\x7f\x7f",
                  "a       b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b", "a@0,1"},
        CasoPiano{"TabDopoIlPrompt", "\tNome : ", "a\tb", "a        b", "        Nome : a        b@0,25"},
        CasoPiano{"LargoEControllo", ">", "\xe4\xb8\xad\x02\x7f\x7f",
                  "\xe4\xb8\xad^B\b \b\b \b\b \b\b \b", ">@0,1"},
        CasoPiano{"InseritoInMezzo", ">", "ac" + kSinistra + "b", "ac\r>ac\b\r>abc\b", ">abc@0,3"},
        CasoPiano{"CancellatoInMezzo", ">", "abc" + kSinistra + "\x7f",
                  "abc\r>abc\b\r>ac \b\b", ">ac@0,2"},
        CasoPiano{"FrecciaSenzaNienteNonScrive", ">", "a" + kSinistra + kSinistra,
                  "a\r>a\b", ">a@0,1"},
        CasoPiano{"InvioInMezzo", ">", "ab" + kSinistra + "\r", "ab\r>ab\bb\n", ">ab@1,0"},
        CasoPiano{"Ristampa", ">", "ab" + kSinistra + "\x12", "ab\r>ab\b\n>ab\b", ">ab\n>ab@1,2"}));

}  // namespace
