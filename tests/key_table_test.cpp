// The editor's table of keys, judged against the bindings a user expects,
// written here apart from the table: each key's action on the line, and
// the terminal's own characters laid over the table.

#include <gtest/gtest.h>

#include <string>

#include "editor.h"
#include "key-table.h"
#include "keys.h"

namespace {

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

/// The terminal's characters as a terminal sets them by default.
CaratteriRiga caratteripredefiniti() {
  CaratteriRiga m;
  m.fineingresso = 0x04;
  m.cancella = 0x7F;
  m.cancellariga = 0x15;
  m.cancellaparola = 0x17;
  m.ristampa = 0x12;
  m.letterale = 0x16;
  return m;
}

/// The bindings as a user of the editor expects them with the terminal's
/// default characters, written apart from the table: each key and what it
/// does, then keys that are not the editor's.
struct Legame {
  const char* nome;
  int codice;
  Azione azione;
};

const Legame kLegami[] = {
    {"CR", '\r', Azione::kInvio},
    {"LF", '\n', Azione::kInvio},
    {"Ctrl+D", 0x04, Azione::kFineIngresso},
    {"Ctrl+R", 0x12, Azione::kRistampa},
    {"DEL", 0x7F, Azione::kCancellaPrima},
    {"Backspace", 0x08, Azione::kCancellaPrima},
    {"Ctrl+U", 0x15, Azione::kCancellaRiga},
    {"Ctrl+W", 0x17, Azione::kCancellaParola},
    {"Ctrl+V", 0x16, Azione::kLetterale},
    {"Ctrl+A", 0x01, Azione::kAllInizio},
    {"Ctrl+E", 0x05, Azione::kAllaFine},
    {"Ctrl+K", 0x0B, Azione::kTagliaFine},
    {"Left", kTastoSinistra, Azione::kSinistra},
    {"Right", kTastoDestra, Azione::kDestra},
    {"Ctrl+Left", kTastoParolaSinistra, Azione::kParolaSinistra},
    {"Ctrl+Right", kTastoParolaDestra, Azione::kParolaDestra},
    {"Home", kTastoInizio, Azione::kAllInizio},
    {"End", kTastoFine, Azione::kAllaFine},
    {"Delete", kTastoCanc, Azione::kCancellaSotto},
    {"Up", kTastoSu, Azione::kSu},
    {"Down", kTastoGiu, Azione::kGiu},
    {"Esc", kTastoEsc, Azione::kCancellaTutto},
    {"Alt+B", kTastoAlt + 'b', Azione::kParolaSinistra},
    {"Alt+F", kTastoAlt + 'f', Azione::kParolaDestra},
    {"Alt+DEL", kTastoAlt + 0x7F, Azione::kCancellaParola},
    {"Alt+Backspace", kTastoAlt + 0x08, Azione::kCancellaParola},
    {"a", 'a', Azione::kNiente},
    {"Tab", '\t', Azione::kNiente},
    {"Ctrl+B", 0x02, Azione::kNiente},
    {"Alt+H", kTastoAlt + 'h', Azione::kNiente},
    {"no key", kTastoNessuno, Azione::kNiente},
};

/// Each key of the list has its action in the table, and, sent as a
/// terminal sends it, does that action to the line.
TEST(TabellaTasti, OgniTastoFaLaSuaAzione) {
  const CaratteriRiga m = caratteripredefiniti();
  for (const Legame& l : kLegami) {
    EXPECT_EQ(trovaazione(l.codice, m), l.azione) << l.nome;
    if (l.azione == Azione::kNiente) continue;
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
    EsitoRiga e = premi(r, v, h, l.codice, m);
    const Dopo* d = nullptr;
    for (const Dopo& k : kDopo)
      if (k.azione == l.azione) d = &k;
    ASSERT_NE(d, nullptr) << l.nome;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(r.byte), r.n), d->testo) << l.nome;
    EXPECT_EQ(r.cursore, d->cursore) << l.nome;
    EXPECT_EQ(e == EsitoRiga::kFineRiga, l.azione == Azione::kInvio) << l.nome;
    EXPECT_EQ(r.letterale, l.azione == Azione::kLetterale) << l.nome;
  }
}

/// The table holds no key that the list leaves out: each of its entries,
/// with the default characters, is a key of the list.
TEST(TabellaTasti, NessunTastoFuoriDallElenco) {
  const CaratteriRiga m = caratteripredefiniti();
  std::size_t n;
  const VoceTasto* tasti = elencatasti(n);
  for (std::size_t i = 0; i < n; ++i) {
    int codice = codicedivoce(tasti[i], m);
    bool elencato = false;
    for (const Legame& l : kLegami)
      if (l.codice == codice && l.azione != Azione::kNiente) elencato = true;
    EXPECT_TRUE(elencato) << "entry " << i << ", key code " << codice;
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
