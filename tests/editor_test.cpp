// The line editor on its own, a line and its view built for each case: the
// plain form, combining marks, the last column, and the table of its keys.

#include <gtest/gtest.h>

#include <string>

#include "editor.h"
#include "fake-terminal.h"
#include "keys.h"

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

/// A combining mark with no character before it is a character of its own,
/// of no column; one after a character goes with it.
TEST(Riga, SegnoCombinanteInTesta) {
  static Riga r;
  static Vista v;
  static Cronologia h;
  CaratteriRiga m;
  std::string eco;
  iniziariga(r, v, h, "", 80, 24, true, eco);
  for (unsigned char c : std::string("\xcc\x81" "a\xcc\x81\x7f")) modificariga(r, v, h, c, m, eco);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(r.byte), r.n), "\xcc\x81");
  modificariga(r, v, h, 0x7F, m, eco);
  EXPECT_EQ(r.n, 0u);
  EXPECT_EQ(resa(eco), "@0,0");
}

/// Whatever the keys, the editor never leaves the cursor in the last
/// column after writing there: the screen is the same in a terminal that
/// holds it there and in one that moves on, after every key.
TEST(Riga, MaiFermoNellUltimaColonna) {
  const std::string testo = "abcdefghi\t\xe4\xb8\x80jklmn\xcc\x81op\x02qrstuvwxyz";
  for (std::size_t larghezza : {7u, 8u, 9u, 10u, 11u, 13u}) {
    for (std::size_t prompt = 0; prompt < larghezza + 2; ++prompt) {
      static Riga r;
      static Vista v;
      static Cronologia h;
      CaratteriRiga m;
      m.cancella = 0x7F;
      std::string eco = std::string(prompt, '>');
      iniziariga(r, v, h, std::string(prompt, '>'), larghezza, 24, true, eco);
      std::string tasti = testo + "\x1b[H\x1b[C\x1b[CXY\x1b[F\x7f\x7f\x7f\x1b[D\x1b[D\x7f";
      for (std::size_t i = 0; i < tasti.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(tasti[i]);
        if (c == 0x1B) {
          tastoriga(r, v, h, reinterpret_cast<const unsigned char*>(tasti.data()) + i, 3, m, eco);
          i += 2;
        } else {
          modificariga(r, v, h, c, m, eco);
        }
        std::string schermo = resa(eco, larghezza, 40);
        ASSERT_EQ(schermo.find("xterm:"), std::string::npos)
            << "larghezza " << larghezza << ", prompt " << prompt << ", tasto " << i << ": "
            << schermo;
      }
    }
  }
}

/// The bytes a terminal sends for the key `codice`.
std::string sequenzadi(int codice) {
  switch (codice) {
    case kTastoSu: return "\x1b[A";
    case kTastoGiu: return "\x1b[B";
    case kTastoDestra: return "\x1b[C";
    case kTastoSinistra: return "\x1b[D";
    case kTastoParolaDestra: return "\x1b[1;5C";
    case kTastoParolaSinistra: return "\x1b[1;5D";
    case kTastoInizio: return "\x1b[H";
    case kTastoFine: return "\x1b[F";
    case kTastoCanc: return "\x1b[3~";
    case kTastoEsc: return "\x1b";
    default:
      if (codice >= kTastoAlt) return std::string("\x1b") + static_cast<char>(codice - kTastoAlt);
      return std::string(1, static_cast<char>(codice));
  }
}

/// The line "ab cd" and its cursor after an action, from "ab |cd" with
/// "zz" in the history.
struct Dopo {
  Azione azione;
  const char* testo;
  std::size_t cursore;
};

const Dopo kDopo[] = {
    {Azione::kInvio, "ab cd", 3},         {Azione::kFineIngresso, "ab cd", 3},
    {Azione::kRistampa, "ab cd", 3},      {Azione::kCancellaPrima, "abcd", 2},
    {Azione::kCancellaRiga, "cd", 0},     {Azione::kCancellaParola, "cd", 0},
    {Azione::kLetterale, "ab cd", 3},     {Azione::kAllInizio, "ab cd", 0},
    {Azione::kAllaFine, "ab cd", 5},          {Azione::kTagliaFine, "ab ", 3},
    {Azione::kSinistra, "ab cd", 2},      {Azione::kDestra, "ab cd", 4},
    {Azione::kParolaSinistra, "ab cd", 0}, {Azione::kParolaDestra, "ab cd", 5},
    {Azione::kCancellaSotto, "ab d", 3},  {Azione::kSu, "zz", 2},
    {Azione::kGiu, "ab cd", 3},           {Azione::kCancellaTutto, "", 0},
};

/// Sends the key `codice` to the line: one byte as typed, a sequence as a
/// key of its own.
EsitoRiga premi(Riga& r, Vista& v, Cronologia& h, int codice, const CaratteriRiga& m) {
  std::string eco, b = sequenzadi(codice);
  if (codice < 256) return modificariga(r, v, h, static_cast<unsigned char>(b[0]), m, eco);
  tastoriga(r, v, h, reinterpret_cast<const unsigned char*>(b.data()), b.size(), m, eco);
  return EsitoRiga::kAvanti;
}

/// Every key of the table, the terminal's characters laid over it as a
/// terminal sets them by default, sent as a terminal sends it, does its
/// action to the line; where two entries fall on one key, the first holds.
TEST(TabellaTasti, OgniTastoFaLaSuaAzione) {
  CaratteriRiga m;
  m.fineingresso = 0x04;
  m.cancella = 0x7F;
  m.cancellariga = 0x15;
  m.cancellaparola = 0x17;
  m.ristampa = 0x12;
  m.letterale = 0x16;
  std::size_t n;
  const VoceTasto* tasti = elencatasti(n);
  for (std::size_t i = 0; i < n; ++i) {
    int codice = codicedivoce(tasti[i], m);
    ASSERT_GE(codice, 0);
    Azione attesa = tasti[i].azione;
    for (std::size_t j = 0; j < i; ++j)
      if (codicedivoce(tasti[j], m) == codice) attesa = tasti[j].azione;
    static Riga r;
    static Vista v;
    static Cronologia h;
    svuotacronologia(h);
    std::string eco;
    iniziariga(r, v, h, "> ", 80, 24, false, eco);
    for (char c : std::string("zz\r")) modificariga(r, v, h, static_cast<unsigned char>(c), m, eco);
    iniziariga(r, v, h, "> ", 80, 24, false, eco);
    for (char c : std::string("ab cd")) modificariga(r, v, h, static_cast<unsigned char>(c), m, eco);
    premi(r, v, h, kTastoSinistra, m);
    premi(r, v, h, kTastoSinistra, m);
    EsitoRiga e = premi(r, v, h, codice, m);
    const Dopo* d = nullptr;
    for (const Dopo& k : kDopo)
      if (k.azione == attesa) d = &k;
    ASSERT_NE(d, nullptr) << "entry " << i;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(r.byte), r.n), d->testo) << "entry " << i;
    EXPECT_EQ(r.cursore, d->cursore) << "entry " << i;
    EXPECT_EQ(e == EsitoRiga::kFineRiga, attesa == Azione::kInvio) << "entry " << i;
    EXPECT_EQ(r.letterale, attesa == Azione::kLetterale) << "entry " << i;
  }
}

/// The terminal's own characters go over the table's keys: a kill
/// character set to Ctrl+A erases instead of going home, an erase character
/// set to "b" makes Alt+B still go back by a word, and a disabled one
/// leaves its key as text.
TEST(TabellaTasti, ICaratteriDelTerminaleSopraLaTabella) {
  CaratteriRiga m;
  m.cancellariga = 0x01;
  m.cancella = 'b';
  EXPECT_EQ(trovaazione(0x01, m), Azione::kCancellaRiga);
  EXPECT_EQ(trovaazione('b', m), Azione::kCancellaPrima);
  EXPECT_EQ(trovaazione(kTastoAlt + 'b', m), Azione::kParolaSinistra);
  EXPECT_EQ(trovaazione(0x15, m), Azione::kNiente);
  EXPECT_EQ(trovaazione(0x7F, m), Azione::kCancellaPrima);
  EXPECT_EQ(trovaazione(kTastoNessuno, m), Azione::kNiente);
}

}  // namespace
