// The line editor on the screen as a terminal shows it: the keys that move
// and erase in a line, with accented letters, wide characters, combining
// accents and tabs; lines that reach the last column or wrap; a resize
// inside a line; the history; pastes with and without the terminal's
// markers; the terminal given back on every way out; and velmora brought
// to the foreground by a shell's `fg`.

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "run.h"
#include "rendered-screen.h"

namespace {

const char kScelta[] = "Digita la scelta...";
const char kPausa[] = "Premere un tasto";  // the pause's start, which no width here wraps
const char kRecord[] = "Anna Rossi 7.00\n";
const char kPromptElenco[] = "\tInserisci il nome del file che contiene i dati : ";

// Characters: an accented letter as one code point, two wide characters, a
// letter with a combining accent.
const std::string kE = "\xc3\xa9";
const std::string kYi = "\xe4\xb8\x80";  // U+4E00
const std::string kGa = "\xea\xb0\x80";  // U+AC00
const std::string kEAcuto = "e\xcc\x81";

// Keys, as an xterm sends them.
const std::string kSinistra = "\x1b[D";
const std::string kDestra = "\x1b[C";
const std::string kSu = "\x1b[A";
const std::string kGiu = "\x1b[B";
const std::string kInizio = "\x1b[H";
const std::string kFineRiga = "\x1b[F";
const std::string kCanc = "\x1b[3~";
const std::string kIns = "\x1b[2~";
const std::string kF5 = "\x1b[15~";
const std::string kBackspace = "\x7f";
const std::string kCtrlA = "\x01";
const std::string kCtrlE = "\x05";
const std::string kCtrlK = "\x0b";
const std::string kCtrlU = "\x15";
const std::string kCtrlW = "\x17";
const std::string kAltB = "\x1b" "b";
const std::string kAltF = "\x1b" "f";
const std::string kCtrlSinistra = "\x1b[1;5D";
const std::string kCtrlDestra = "\x1b[1;5C";
const std::string kAltBackspace = "\x1b\x7f";
const std::string kEsc = "\x1b";
// A tab typed as text: at the file-name prompts a Tab of its own completes
// the name, so the tab is typed after Ctrl+V.
const std::string kTab = "\x16\t";
const std::string kInizioIncolla = "\x1b[200~";
const std::string kFineIncolla = "\x1b[201~";

std::string volte(int n, const std::string& s) {
  std::string tutte;
  for (int i = 0; i < n; ++i) tutte += s;
  return tutte;
}

/// `byte` as a failure message can show them.
std::string visibili(const std::string& byte) {
  std::string v;
  for (unsigned char c : byte) {
    if (c == 0x1b) v += "ESC";
    else if (c == 0x7f) v += "DEL";
    else if (c < 0x20) v += std::string("^") + static_cast<char>(c + 0x40);
    else v += static_cast<char>(c);
  }
  return v;
}

/// The end of `uscita`, the bytes written, as a failure message can show
/// them.
std::string coda(const std::string& uscita) {
  return visibili(uscita.size() > 300 ? "..." + uscita.substr(uscita.size() - 300) : uscita);
}

/// What the screen shows from row `prima` on, and the cursor.
struct Quadro {
  std::string tasti;  // typed before it
  std::vector<std::string> righe;
  Cursore cursore;
};

/// Waits until `s` shows `righe` from row `prima` with the cursor at
/// `cursore`.
testing::AssertionResult mostra(SchermoReso& s, int prima, const std::vector<std::string>& righe,
                                Cursore cursore) {
  if (s.attendi([&](const SchermoReso& x) {
        return x.righe(prima, static_cast<int>(righe.size())) == righe && x.cursore() == cursore;
      }))
    return testing::AssertionSuccess();
  std::ostringstream o;
  o << "expected from row " << prima << ":\n";
  for (const std::string& r : righe) o << "    |" << r << "|\n";
  o << "cursore " << cursore << "\non the screen:" << s.stampa();
  return testing::AssertionFailure() << o.str();
}

/// Types each `quadri`'s keys and waits for its screen; false at the first
/// that does not come.
bool percorri(Sessione& v, int prima, const std::vector<Quadro>& quadri) {
  for (std::size_t i = 0; i < quadri.size(); ++i) {
    v.t.digita(quadri[i].tasti);
    testing::AssertionResult visto = mostra(v.s, prima, quadri[i].righe, quadri[i].cursore);
    if (!visto) {
      ADD_FAILURE() << "step " << i << ", after " << visibili(quadri[i].tasti) << ": "
                    << visto.message();
      return false;
    }
  }
  return true;
}

/// `prompt`'s rows as a terminal shows them, with `testo` after it in the
/// last one (and blanks at the end left out).
std::vector<std::string> con(std::vector<std::string> prompt, const std::string& testo,
                             std::vector<std::string> dopo = {""}) {
  prompt.back() += testo;
  prompt.back().erase(prompt.back().find_last_not_of(' ') + 1);
  prompt.insert(prompt.end(), dopo.begin(), dopo.end());
  return prompt;
}

/// What a terminal `colonne` wide shows, from the prompt's first row, when
/// `prompt` is written and `riga` then typed plainly (a tab up to the next
/// multiple of 8); the cursor stands where "|" is in `riga`.
Quadro digitata(const std::string& prompt, const std::string& riga, int colonne) {
  SchermoReso s(Misura{6, colonne});
  std::size_t sbarra = riga.find('|');
  s.scrivi(prompt + riga.substr(0, sbarra));
  Cursore c = s.cursore();
  s.scrivi(riga.substr(sbarra + 1));
  return Quadro{"", s.righe(), c};
}

std::string senzasbarra(std::string riga) {
  riga.erase(riga.find('|'), 1);
  return riga;
}

/// Velmora at the menu, with its screen.
struct AlMenu : Sessione {
  explicit AlMenu(Misura misura = {}) : Sessione(misura) {
    EXPECT_TRUE(s.attenditesto(kScelta)) << s.stampa();
  }
};

// ---------------------------------------------------------------------------
// The keys of a line, at the listing's prompt: after every step the prompt
// and the line show as if the line had been typed plainly, with the cursor
// where the next character goes; Enter then lists the file of that name.

struct PassoRiga {
  std::string tasti;
  std::string riga;  // the line as it then is, "|" at the cursor
};

struct CasoTasti {
  const char* nome;
  std::vector<PassoRiga> passi;
};

void PrintTo(const CasoTasti& c, std::ostream* o) { *o << c.nome; }

class Tasti : public testing::TestWithParam<std::tuple<CasoTasti, int>> {};

TEST_P(Tasti, LaRigaSiVedeComeSeDigitataDiFila) {
  const CasoTasti& c = std::get<0>(GetParam());
  const int colonne = std::get<1>(GetParam());
  AlMenu v(Misura{24, colonne});
  const std::string riga = senzasbarra(c.passi.back().riga);
  v.dir.scrivi(riga + ".txt", kRecord);
  v.t.digita("v");
  const Quadro vuota = digitata(kPromptElenco, "|", colonne);
  int prima = -1;  // the prompt's first row
  ASSERT_TRUE(v.s.attendi([&](const SchermoReso& s) {
    prima = s.cursore().riga - vuota.cursore.riga;
    return s.rigacon("i dati :") == s.cursore().riga && s.cursore().colonna == vuota.cursore.colonna;
  })) << v.s.stampa();
  for (std::size_t i = 0; i < c.passi.size(); ++i) {
    v.t.digita(c.passi[i].tasti);
    Quadro q = digitata(kPromptElenco, c.passi[i].riga, colonne);
    q.cursore.riga += prima;
    ASSERT_TRUE(mostra(v.s, prima, q.righe, q.cursore))
        << "step " << i << ", after " << visibili(c.passi[i].tasti) << ", the line "
        << visibili(c.passi[i].riga);
  }
  v.t.digita("\r");
  EXPECT_TRUE(v.s.attenditesto("Rossi")) << "the line was not " << visibili(riga) << v.s.stampa();
}

const CasoTasti kCasiTasti[] = {
    {"SinistraInMezzoEDestraFinoAllaFine",
     {{"caf" + kE + kSinistra + kSinistra, "ca|f" + kE},
      {"x", "cax|f" + kE},
      {volte(3, kDestra), "caxf" + kE + "|"},
      {"o", "caxf" + kE + "o|"}}},
    {"SinistraAllInizioNonVaOltre", {{"ab" + volte(3, kSinistra), "|ab"}, {"x", "x|ab"}}},
    {"SinistraEDestraSuUnCarattereLargo",
     {{"a" + kYi + "b" + kSinistra + kSinistra, "a|" + kYi + "b"},
      {"x", "ax|" + kYi + "b"},
      {kDestra, "ax" + kYi + "|b"},
      {kGa, "ax" + kYi + kGa + "|b"}}},
    {"SinistraSuUnAccentoCombinante",
     {{"caf" + kEAcuto + kSinistra, "caf|" + kEAcuto}, {"x", "cafx|" + kEAcuto}}},
    {"SinistraSuUnaTabulazione", {{"a" + kTab + "b" + kSinistra + kSinistra, "a|\tb"}, {"x", "ax|\tb"}}},
    // Text put before a tab moves it, and the tab shrinks to the next stop.
    {"InserireDavantiAUnaTabulazione", {{"a" + kTab + "b" + kInizio, "|a\tb"}, {"xyz", "xyz|a\tb"}}},
    {"ShiftSinistraComeSinistra", {{"ab\x1b[1;2D", "a|b"}, {"x", "ax|b"}}},
    // Every way of saying Home and End, modifiers ignored.
    {"InizioEFineInOgniForma",
     {{"ab" + kYi + "c" + kInizio, "|ab" + kYi + "c"},
      {kFineRiga, "ab" + kYi + "c|"},
      {"\x1b[1~", "|ab" + kYi + "c"},
      {"\x1b[4~", "ab" + kYi + "c|"},
      {"\x1b[7~", "|ab" + kYi + "c"},
      {"\x1b[8~", "ab" + kYi + "c|"},
      {"\x1bOH", "|ab" + kYi + "c"},
      {"\x1bOF", "ab" + kYi + "c|"},
      {kCtrlA, "|ab" + kYi + "c"},
      {kCtrlE, "ab" + kYi + "c|"},
      {"\x1b[1;5H", "|ab" + kYi + "c"},
      {"\x1b[1;2F", "ab" + kYi + "c|"},
      {kInizio + "x", "x|ab" + kYi + "c"}}},
    {"CancSuUnaAccentataInTesta", {{"caf" + kE + kInizio + kCanc, "|af" + kE}}},
    {"CancSuUnaAccentataInFondo",
     {{"caf" + kE + kSinistra + kCanc, "caf|"}, {kCanc + "e", "cafe|"}}},
    {"CancSuUnCarattereLargo", {{"a" + kYi + "b" + kInizio + kDestra + kCanc, "a|b"}}},
    {"CancSuUnAccentoCombinante", {{"x" + kEAcuto + "y" + kInizio + kDestra + kCanc, "x|y"}}},
    {"CancConCsiPSuUnaTabulazione", {{"a\tb" + kInizio + kDestra + "\x1b[P", "a|b"}}},
    {"BackspaceInMezzoEInTesta",
     {{"ab" + kYi + "c" + kSinistra + kBackspace, "ab|c"},
      {kInizio + kBackspace + "x", "x|abc"},
      {kDestra + kDestra + kBackspace, "xa|c"}}},
    {"BackspaceSuUnaTabulazioneInMezzo", {{"a\tb" + kSinistra + kBackspace, "a|b"}}},
    {"CtrlKDalCursoreAllaFine",
     {{"abc" + kE + kSinistra + kSinistra + kCtrlK, "ab|"},
      {kCtrlK + "c", "abc|"},
      {kInizio + kCtrlK, "|"},
      {"dati", "dati|"}}},
    {"CtrlUDallInizioAlCursore",
     {{"abc" + kYi + "ef" + kSinistra + kSinistra + kCtrlU, "|ef"},
      {kCtrlU + "x", "x|ef"},
      {kFineRiga + kCtrlU, "|"},
      {"dati", "dati|"}}},
    {"CtrlWLaParolaPrimaDelCursore",
     {{"ab cd ef" + kSinistra + kSinistra + kCtrlW, "ab |ef"},
      {kCtrlW, "|ef"},
      {kCtrlW + "caf" + kE + " " + kYi + kGa, "caf" + kE + " " + kYi + kGa + "|ef"},
      {kCtrlW, "caf" + kE + " |ef"},
      {kFineRiga + kTab + kEAcuto + "x" + kCtrlW, "caf" + kE + " ef\t|"}}},
    {"AltBEAltFUnaParolaIndietroEAvanti",
     {{"ab cd ef" + kAltB, "ab cd |ef"},
      {kAltB, "ab |cd ef"},
      {kAltB, "|ab cd ef"},
      {kAltB + "x", "x|ab cd ef"},
      {kAltF, "xab| cd ef"},
      {kAltF, "xab cd| ef"},
      {kAltF, "xab cd ef|"},
      {kAltF + "!", "xab cd ef!|"}}},
    {"CtrlSinistraECtrlDestraPerParole",
     {{"ab" + kTab + kYi + kGa + " " + kE + "f" + kCtrlSinistra, "ab\t" + kYi + kGa + " |" + kE + "f"},
      {kCtrlSinistra, "ab\t|" + kYi + kGa + " " + kE + "f"},
      {kCtrlSinistra, "|ab\t" + kYi + kGa + " " + kE + "f"},
      {kCtrlDestra, "ab|\t" + kYi + kGa + " " + kE + "f"},
      {kCtrlDestra, "ab\t" + kYi + kGa + "| " + kE + "f"},
      {"x", "ab\t" + kYi + kGa + "x| " + kE + "f"}}},
    // Alt+Left and Alt+Right (modifier 3), and rxvt's Ctrl+Left and
    // Ctrl+Right (SS3 d, SS3 c).
    {"AltFrecceEFrecceDiRxvtPerParole",
     {{"ab cd ef\x1b[1;3D", "ab cd |ef"},
      {"\x1bOd", "ab |cd ef"},
      {"\x1b[1;3C", "ab cd| ef"},
      {"\x1bOc", "ab cd ef|"},
      {"!", "ab cd ef!|"}}},
    {"AltBackspaceLaParolaPrima",
     {{"ab cd" + kAltBackspace, "ab |"}, {"ef" + kSinistra + "\x1b\x08", "ab |f"}}},
    {"InsNonFaNulla", {{"ab" + kSinistra + kIns + "x", "ax|b"}, {"\x1b[4hy", "axy|b"}}},
    {"TastiSenzaSignificatoNonFannoNulla",
     {{"ab" + kF5 + "\x1b[5~" + "\x1bOP" + "\x1b[24;5~" + "\x1bx" + "c", "abc|"},
      {kSinistra + kF5 + "\x1b[6~" + "z", "abz|c"}}},
    // xterm's Ctrl+F1 and Shift+F1 (CSI P with parameters) delete nothing.
    {"CtrlF1NonCancella", {{"abc" + kSinistra + "\x1b[1;5P" + "\x1b[1;2P", "ab|c"}, {"x", "abx|c"}}},
    {"SuEGiuSenzaStoriaNonFannoNulla", {{"ab" + kSu + kGiu + "c", "abc|"}}},
};

std::string nometasti(const testing::TestParamInfo<Tasti::ParamType>& i) {
  return std::string(std::get<0>(i.param).nome) + "_" + std::to_string(std::get<1>(i.param));
}

INSTANTIATE_TEST_SUITE_P(Disegno, Tasti,
                         testing::Combine(testing::ValuesIn(kCasiTasti), testing::Values(80, 40, 37)),
                         nometasti);

/// A lone Esc (nothing after it within 50 ms) erases the whole line,
/// wherever the cursor is.
TEST(DisegnoEsc, CancellaTuttaLaRiga) {
  AlMenu v;
  v.dir.scrivi("dati.txt", kRecord);
  v.t.digita("v");
  const std::vector<std::string> p = {"        Inserisci il nome del file che contiene i dati : "};
  ASSERT_TRUE(percorri(v, 7,
                       {{"", con(p, ""), {7, 57}},
                        {"ab" + kYi + "c", con(p, "ab" + kYi + "c"), {7, 62}},
                        {kEsc, con(p, ""), {7, 57}},
                        {"xyz" + kSinistra, con(p, "xyz"), {7, 59}},
                        {kEsc, con(p, ""), {7, 57}},
                        {"dati", con(p, "dati"), {7, 61}}}));
  v.t.digita("\r");
  EXPECT_TRUE(v.s.attenditesto("Rossi")) << v.s.stampa();
}

// ---------------------------------------------------------------------------
// The last column, at the adding's file name prompt: its rows as a terminal
// `colonne` wide shows them, and the characters that fill its last row.

struct CasoBordo {
  int colonne;
  int prima;                        // the prompt's first row
  std::vector<std::string> prompt;  // its rows
  std::string riempie;              // fills its last row
};

void PrintTo(const CasoBordo& c, std::ostream* o) { *o << c.colonne << " columns"; }

const CasoBordo kCasiBordo[] = {
    {80, 7, {"        Inserisci il nome del file a cui aggiungere i dati : "}, "abcdefghijklmnopqrs"},
    {40, 8, {"        Inserisci il nome del file a cui", " aggiungere i dati : "},
     "abcdefghijklmnopqrs"},
    {37, 8, {"        Inserisci il nome del file a", "cui aggiungere i dati : "}, "abcdefghijklm"},
};

class UltimaColonna : public testing::TestWithParam<CasoBordo> {
 protected:
  /// Velmora at the adding's file name prompt, with the file dati.txt.
  void SetUp() override {
    v_ = std::make_unique<AlMenu>(Misura{24, GetParam().colonne});
    v_->dir.scrivi("dati.txt", "");
    v_->t.digita("a");
  }
  std::unique_ptr<AlMenu> v_;
};

/// The cursor never waits in the last column: after the line fills the
/// row it stands at the start of the next one, and erasing brings it back.
TEST_P(UltimaColonna, RigaCheFinisceNellUltimaColonnaPoiCancellata) {
  const CasoBordo& c = GetParam();
  const int r = c.prima + static_cast<int>(c.prompt.size()) - 1;  // the prompt's last row
  const int dopo = static_cast<int>(c.prompt.back().size());  // where the line starts
  const int n = static_cast<int>(c.riempie.size());
  const std::string menouno = c.riempie.substr(0, c.riempie.size() - 1);
  ASSERT_TRUE(percorri(*v_, c.prima,
                       {{"", con(c.prompt, ""), {r, dopo}},
                        {c.riempie, con(c.prompt, c.riempie), {r + 1, 0}},
                        {kBackspace, con(c.prompt, menouno), {r, c.colonne - 1}},
                        {c.riempie.substr(n - 1), con(c.prompt, c.riempie), {r + 1, 0}},
                        {kSinistra, con(c.prompt, c.riempie), {r, c.colonne - 1}},
                        {kCanc, con(c.prompt, menouno), {r, c.colonne - 1}},
                        {kCtrlU, con(c.prompt, ""), {r, dopo}},
                        {"dati", con(c.prompt, "dati"), {r, dopo + 4}}}));
  v_->t.digita("\r");
  EXPECT_TRUE(v_->s.attenditesto("Dati dipendente")) << v_->s.stampa();
}

/// A wide character that would start in the last column is drawn at the
/// start of the next row, after a space that is not part of the line.
TEST_P(UltimaColonna, CarattereLargoCheNonStaNellUltimaColonna) {
  const CasoBordo& c = GetParam();
  const int r = c.prima + static_cast<int>(c.prompt.size()) - 1;
  const int dopo = static_cast<int>(c.prompt.back().size());
  const std::string corta = c.riempie.substr(0, c.riempie.size() - 1);  // up to the last column
  ASSERT_TRUE(percorri(
      *v_, c.prima,
      {{corta + kYi, con(c.prompt, corta, {kYi, ""}), {r + 1, 2}},
       {"b", con(c.prompt, corta, {kYi + "b", ""}), {r + 1, 3}},
       // One more character in front: the wide one no longer needs the padding.
       {kInizio + "x", con(c.prompt, "x" + corta, {kYi + "b", ""}), {r, dopo + 1}},
       {kBackspace, con(c.prompt, corta, {kYi + "b", ""}), {r, dopo}},
       {kFineRiga + kBackspace + kBackspace, con(c.prompt, corta, {"", ""}), {r, c.colonne - 1}},
       {"z", con(c.prompt, corta + "z", {"", ""}), {r + 1, 0}},
       {kBackspace + kBackspace + kBackspace + kEAcuto,
        con(c.prompt, corta.substr(0, corta.size() - 2) + kEAcuto, {"", ""}),
        {r, c.colonne - 2}},
       // A combining accent after a character that filled the row goes over
       // it, not alone at the next row's start.
       {"x" + kEAcuto, con(c.prompt, corta.substr(0, corta.size() - 2) + kEAcuto + "x" + kEAcuto, {"", ""}),
        {r + 1, 0}}}));
}

/// A tab that starts near the right edge is drawn up to the row's end and
/// erased as drawn: nothing kept vanishes, and Ctrl+U stops at the prompt.
TEST_P(UltimaColonna, TabulazioneVicinoAlBordoPoiCancellata) {
  const CasoBordo& c = GetParam();
  const int r = c.prima + static_cast<int>(c.prompt.size()) - 1;
  const int dopo = static_cast<int>(c.prompt.back().size());
  // Up to a column from which the next multiple of 8 lies past the row.
  std::string testo = c.riempie.substr(0, c.riempie.size() - 4);
  const int col = dopo + static_cast<int>(testo.size());
  ASSERT_TRUE(percorri(*v_, c.prima,
                       {{testo, con(c.prompt, testo), {r, col}},
                        {kTab, con(c.prompt, testo), {r + 1, 0}},
                        {"x", con(c.prompt, testo, {"x", ""}), {r + 1, 1}},
                        {kInizio + "y", con(c.prompt, "y" + testo, {"x", ""}), {r, dopo + 1}},
                        {kSinistra + kCanc, con(c.prompt, testo, {"x", ""}), {r, dopo}},
                        {kFineRiga + kBackspace, con(c.prompt, testo), {r + 1, 0}},
                        {kBackspace, con(c.prompt, testo), {r, col}},
                        {kTab + kCtrlU, con(c.prompt, ""), {r, dopo}},
                        {"dati", con(c.prompt, "dati"), {r, dopo + 4}}}));
  v_->t.digita("\r");
  EXPECT_TRUE(v_->s.attenditesto("Dati dipendente")) << v_->s.stampa();
}

INSTANTIATE_TEST_SUITE_P(Disegno, UltimaColonna, testing::ValuesIn(kCasiBordo),
                         [](const testing::TestParamInfo<CasoBordo>& i) {
                           return std::to_string(i.param.colonne);
                         });

// ---------------------------------------------------------------------------
// Characters that show alike: two that both show as "?" side by side (a C1
// control, a character that reorders the text, an ill-formed byte), edited
// next to each other.  The drawing tells them apart by their bytes.

struct CasoSimili {
  const char* nome;
  std::string primo, secondo;  // each shows as "?"
};

void PrintTo(const CasoSimili& c, std::ostream* o) { *o << c.nome; }

/// Velmora in a terminal whose characters are UTF-8 forms, whatever the
/// environment of the test: its locale says so.
Comando velmorautf8() {
  Comando c{{"env", "LC_ALL=C.UTF-8"}};
  for (const std::string& parola : comandoper(velmora())) c.parole.push_back(parola);
  return c;
}

struct SessioneUtf8 {
  CartellaTemporanea dir;
  Terminale t;
  SchermoReso s;
  explicit SessioneUtf8(Misura misura) : t(dir.percorso(), velmorautf8(), misura), s(t) {}
};

class Simili : public testing::TestWithParam<std::tuple<CasoSimili, int>> {};

TEST_P(Simili, InserireECancellareAccanto) {
  const CasoSimili& c = std::get<0>(GetParam());
  const int colonne = std::get<1>(GetParam());
  SessioneUtf8 v(Misura{24, colonne});
  ASSERT_TRUE(v.s.attenditesto(kScelta)) << v.s.stampa();
  v.t.digita("v");
  const Quadro vuota = digitata(kPromptElenco, "|", colonne);
  int prima = -1;
  ASSERT_TRUE(v.s.attendi([&](const SchermoReso& s) {
    prima = s.cursore().riga - vuota.cursore.riga;
    return s.rigacon("i dati :") == s.cursore().riga && s.cursore().colonna == vuota.cursore.colonna;
  })) << v.s.stampa();
  // The line as shown, "|" at the cursor, after each step.
  const std::vector<PassoRiga> passi = {
      {"ab" + c.primo + c.secondo + "cd", "ab??cd|"},
      {volte(3, kSinistra), "ab?|?cd"},
      {kBackspace, "ab|?cd"},
      {c.primo, "ab?|?cd"},
      {"e", "ab?e|?cd"},
      {kCanc, "ab?e|cd"},
      {kSinistra + kSinistra + kCanc, "ab|ecd"},
      {c.secondo + c.primo + kInizio + kCanc, "|b??ecd"},
      {kFineRiga + kSinistra + kSinistra + kSinistra + kBackspace, "b?|ecd"},
      {kBackspace + kBackspace, "|ecd"}};
  for (std::size_t i = 0; i < passi.size(); ++i) {
    v.t.digita(passi[i].tasti);
    Quadro q = digitata(kPromptElenco, passi[i].riga, colonne);
    q.cursore.riga += prima;
    ASSERT_TRUE(mostra(v.s, prima, q.righe, q.cursore))
        << "step " << i << ", after " << visibili(passi[i].tasti);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Disegno, Simili,
    testing::Combine(testing::Values(CasoSimili{"C1EInversione", "\xc2\x85", "\xe2\x80\xae"},
                                     CasoSimili{"ByteMalformatoEC1", "\xff", "\xc2\x9b"},
                                     CasoSimili{"InversioneEByteMalformato", "\xe2\x80\xae",
                                                "\xfe"}),
                     testing::Values(80, 37)),
    [](const testing::TestParamInfo<Simili::ParamType>& i) {
      return std::string(std::get<0>(i.param).nome) + "_" + std::to_string(std::get<1>(i.param));
    });

// ---------------------------------------------------------------------------
// A prompt line that exactly fills its row: "\tStipendio : " at 20 columns.
// The cursor waits at the next row's start when the prompt is first drawn
// and after a resize, as after any write to the last column.

TEST(DisegnoPromptPieno, IlCursoreAllInizioDellaRigaDopo) {
  Sessione v(Misura{24, 20});
  v.dir.scrivi("dati.txt", "");
  ASSERT_TRUE(v.s.attenditesto("elta...")) << v.s.stampa();  // the menu's last row
  v.t.digita("adati\rAnna\rRossi\r");
  auto dopoilprompt = [](const SchermoReso& s) {
    int r = s.rigacon("Stipendio :");
    return r >= 0 && s.riga(r) == "        Stipendio :" && s.cursore() == Cursore{r + 1, 0};
  };
  EXPECT_TRUE(v.s.attendi(dopoilprompt)) << v.s.stampa();
  v.s.ridimensiona(Misura{24, 21});
  EXPECT_TRUE(v.s.attendi([](const SchermoReso& s) {
    int r = s.rigacon("Stipendio :");
    return r >= 0 && s.cursore() == Cursore{r, 20};
  })) << v.s.stampa();
  v.s.ridimensiona(Misura{24, 20});
  EXPECT_TRUE(v.s.attendi(dopoilprompt)) << v.s.stampa();
  v.t.digita("12");
  EXPECT_TRUE(v.s.attendi([](const SchermoReso& s) {
    int r = s.rigacon("Stipendio :");
    return r >= 0 && s.riga(r + 1) == "12" && s.cursore() == Cursore{r + 1, 2};
  })) << v.s.stampa();
  v.t.digita("\r");
  EXPECT_TRUE(v.s.attenditesto("(s / n)?")) << v.s.stampa();
  EXPECT_EQ(v.dir.leggi("dati.txt"), "Anna Rossi 12.00\n");
}

// ---------------------------------------------------------------------------
// A 25-character name at 80 columns, at the adding's prompt: its last six
// characters wrap onto row 8; each way back across the wrap.

const std::vector<std::string> kAggiunge = {
    "        Inserisci il nome del file a cui aggiungere i dati : "};
const std::string kVenticinque = "abcdefghijklmnopqrstuvwxy";

struct CasoACapo {
  const char* nome;
  std::vector<Quadro> quadri;  // after the 25 characters
};

void PrintTo(const CasoACapo& c, std::ostream* o) { *o << c.nome; }

class ACapo : public testing::TestWithParam<CasoACapo> {};

TEST_P(ACapo, IndietroOltreIlCapo) {
  AlMenu v;
  v.dir.scrivi("dati.txt", "");
  v.t.digita("a");
  ASSERT_TRUE(percorri(v, 7,
                       {{kVenticinque, con(kAggiunge, "abcdefghijklmnopqrs", {"tuvwxy", ""}),
                         {8, 6}}}));
  ASSERT_TRUE(percorri(v, 7, GetParam().quadri));
  v.t.digita("\r");
  EXPECT_TRUE(v.s.attenditesto("Dati dipendente")) << v.s.stampa();
}

INSTANTIATE_TEST_SUITE_P(
    Disegno, ACapo,
    testing::Values(
        CasoACapo{"Backspace",
                  {{volte(6, kBackspace), con(kAggiunge, "abcdefghijklmnopqrs", {"", ""}), {8, 0}},
                   {kBackspace, con(kAggiunge, "abcdefghijklmnopqr", {"", ""}), {7, 79}},
                   {volte(18, kBackspace) + "dati", con(kAggiunge, "dati", {"", ""}), {7, 65}}}},
        // After Ctrl+U and "dati" the screen shows "dati" alone, the name
        // used, and nothing of the first row is left.
        CasoACapo{"CtrlU",
                  {{kCtrlU, con(kAggiunge, "", {"", ""}), {7, 61}},
                   {"dati", con(kAggiunge, "dati", {"", ""}), {7, 65}}}},
        CasoACapo{"CtrlW",
                  {{kCtrlU + "abcdefghijklmnop qrstuvwx",
                    con(kAggiunge, "abcdefghijklmnop qr", {"stuvwx", ""}), {8, 6}},
                   {kCtrlW, con(kAggiunge, "abcdefghijklmnop", {"", ""}), {7, 78}},
                   {kCtrlU + "dati", con(kAggiunge, "dati", {"", ""}), {7, 65}}}},
        CasoACapo{"SinistraEInizio",
                  {{volte(6, kSinistra), con(kAggiunge, "abcdefghijklmnopqrs", {"tuvwxy", ""}),
                    {8, 0}},
                   {kSinistra, con(kAggiunge, "abcdefghijklmnopqrs", {"tuvwxy", ""}), {7, 79}},
                   {"X", con(kAggiunge, "abcdefghijklmnopqrX", {"stuvwxy", ""}), {8, 0}},
                   {kInizio, con(kAggiunge, "abcdefghijklmnopqrX", {"stuvwxy", ""}), {7, 61}},
                   {"Z", con(kAggiunge, "Zabcdefghijklmnopqr", {"Xstuvwxy", ""}), {7, 62}},
                   {kFineRiga, con(kAggiunge, "Zabcdefghijklmnopqr", {"Xstuvwxy", ""}), {8, 8}},
                   {volte(8, kSinistra) + kCtrlU, con(kAggiunge, "Xstuvwxy", {"", ""}), {7, 61}},
                   {kCtrlK + "dati", con(kAggiunge, "dati", {"", ""}), {7, 65}}}}),
    [](const testing::TestParamInfo<CasoACapo>& i) { return std::string(i.param.nome); });

/// Enter with the cursor inside a wrapped line: the line end goes after the
/// whole line, and the refusal stands under it.
TEST(DisegnoInvio, DopoTuttaLaRigaAncheColCursoreInTesta) {
  AlMenu v;
  v.dir.scrivi("dati.txt", "");
  v.t.digita("adati\r");
  ASSERT_TRUE(v.s.attenditesto("Nome :")) << v.s.stampa();
  const std::string lungo = volte(7, "abcdefghij");  // 65 columns on the prompt's row, 5 below
  ASSERT_TRUE(percorri(v, 9,
                       {{lungo + kInizio, {"        Nome : " + lungo.substr(0, 65), "fghij", ""},
                         {9, 15}},
                        {"\r",
                         {"        Nome : " + lungo.substr(0, 65), "fghij",
                          "        !!Lunghezza nome/cognome troppo lunga.Ripeti!!", "        Nome :",
                          ""},
                         {12, 15}}}));
}

// ---------------------------------------------------------------------------
// The window resized while a line is typed: the screen is drawn afresh at
// the new width, with the line and the cursor where they were, and editing
// goes on at that width.

TEST(DisegnoRidimensiona, MentreSiDigitaUnaRiga) {
  AlMenu v;
  const std::string riga = "abc" + kE + "x" + kYi;
  v.dir.scrivi(riga + ".txt", kRecord);
  v.t.digita("v");
  ASSERT_TRUE(percorri(v, 7,
                       {{"abc" + kE + kYi + kSinistra,
                         con({"        Inserisci il nome del file che contiene i dati : "},
                             "abc" + kE + kYi),
                         {7, 61}}}));
  const std::vector<std::string>& testa40 = testanomefile40();
  v.s.ridimensiona(Misura{24, 40});
  ASSERT_TRUE(percorri(v, 0,
                       {{"", con(testa40, "abc" + kE + kYi), {9, 21}},
                        {"x", con(testa40, "abc" + kE + "x" + kYi), {9, 22}}}));
  v.s.ridimensiona(Misura{20, 37});
  std::vector<std::string> testa = {""};
  testa.insert(testa.end(), testa37().begin(), testa37().end());
  testa.insert(testa.end(),
               {"", "", "", "        Inserisci il nome del file ch", "e contiene i dati : "});
  ASSERT_TRUE(percorri(v, 0,
                       {{"", con(testa, riga), {9, 25}},
                        {kFineRiga + volte(4, "0123456789") + kInizio,
                         con(testa, riga + "0123456789", {volte(3, "0123456789"), ""}),
                         {9, 20}},
                        {kFineRiga + volte(40, kBackspace), con(testa, riga), {9, 27}}}));
  v.s.ridimensiona(Misura{24, 80});
  ASSERT_TRUE(percorri(v, 7,
                       {{"", con({"        Inserisci il nome del file che contiene i dati : "},
                                 riga),
                         {7, 64}}}));
  v.t.digita("\r");
  EXPECT_TRUE(v.s.attenditesto("Rossi")) << v.s.stampa();
}

// ---------------------------------------------------------------------------
// The history: Up and Down at the listing's prompt, over lines entered at
// earlier prompts.

/// At the listing's prompt: `tasti` and Enter name no file, and the pause
/// leads back to the menu.
void cercata(AlMenu& v, const std::string& tasti) {
  v.t.digita(tasti + "\r");
  ASSERT_TRUE(v.s.attenditesto("File non trovato")) << v.s.stampa();
  v.t.digita("x");
  ASSERT_TRUE(v.s.attenditesto(kScelta)) << v.s.stampa();
}

TEST(DisegnoStoria, SuEGiuTengonoLaRigaDigitata) {
  AlMenu v;
  v.dir.scrivi("tre.txt", kRecord);
  const std::vector<std::string> p = {"        Inserisci il nome del file che contiene i dati : "};
  // Refused names are kept; an empty line and a repeat of the newest are not.
  for (const char* riga : {"uno", "", "due", "due"}) {
    v.t.digita("v");
    cercata(v, riga);
  }
  v.t.digita("v");
  ASSERT_TRUE(percorri(v, 7,
                       {{"", con(p, ""), {7, 57}},
                        {"tr", con(p, "tr"), {7, 59}},
                        {kSu, con(p, "due"), {7, 60}},
                        {kSu + kSu, con(p, "uno"), {7, 60}},  // nothing older
                        {kGiu, con(p, "due"), {7, 60}},
                        {kGiu, con(p, "tr"), {7, 59}},  // the line being typed, as it was
                        {"\x1bOA", con(p, "due"), {7, 60}},
                        {"\x1bOB" + kGiu + "e", con(p, "tre"), {7, 60}},
                        {kSu + kBackspace + "x", con(p, "dux"), {7, 60}}}));
  cercata(v, "");  // "dux" entered, and refused
  v.t.digita("v");
  ASSERT_TRUE(percorri(v, 7,
                       {{kSu, con(p, "dux"), {7, 60}},
                        {kSu, con(p, "due"), {7, 60}},  // a copy was edited, not the line kept
                        {kSu, con(p, "uno"), {7, 60}},
                        {volte(3, kGiu), con(p, ""), {7, 57}},
                        {"tre", con(p, "tre"), {7, 60}}}));
  v.t.digita("\r");
  ASSERT_TRUE(v.s.attenditesto("Rossi")) << v.s.stampa();
  v.t.digita("n");
  ASSERT_TRUE(v.s.attenditesto(kPausa)) << v.s.stampa();
  // One history for every line prompt.
  v.t.digita("xa");
  ASSERT_TRUE(percorri(v, 7,
                       {{kSu, con(kAggiunge, "tre"), {7, 64}},
                        {kSu, con(kAggiunge, "dux"), {7, 64}}}));
}

// ---------------------------------------------------------------------------
// A text pasted at each of the adding's prompts: a terminal sends each line
// end as CR, so a text with CRLF line ends comes as CR CR, which the paste
// markers make one line end; without markers (a terminal that sends none) a
// text with LF line ends, each a CR.  The record is right and the closing
// question waits for its answer.

struct CasoIncolla {
  const char* nome;
  int prompt;         // the paste starts at: 0 the file name, 1 Nome, 2 Cognome, 3 Stipendio
  bool conmarcatori;  // bracketed
};

void PrintTo(const CasoIncolla& c, std::ostream* o) { *o << c.nome; }

class Incolla : public testing::TestWithParam<CasoIncolla> {};

TEST_P(Incolla, DaIlRecordGiustoELaDomandaAspetta) {
  const CasoIncolla& c = GetParam();
  AlMenu v;
  v.dir.scrivi("dati.txt", "");
  const char* righe[] = {"dati", "Anna", "Rossi", "2000"};
  const char* prompt[] = {"aggiungere i dati :", "Nome :", "Cognome :", "Stipendio :"};
  v.t.digita("a");
  for (int i = 0; i < c.prompt; ++i) {
    ASSERT_TRUE(v.s.attenditesto(prompt[i])) << v.s.stampa();
    v.t.digita(std::string(righe[i]) + "\r");
  }
  ASSERT_TRUE(v.s.attenditesto(prompt[c.prompt])) << v.s.stampa();
  std::string testo;
  for (int i = c.prompt; i < 4; ++i) testo += std::string(righe[i]) + (c.conmarcatori ? "\r\r" : "\r");
  v.t.digita(c.conmarcatori ? kInizioIncolla + testo + kFineIncolla : testo);
  EXPECT_TRUE(mostra(v.s, 7,
                     {"        Dati dipendente", "", "        Nome : Anna",
                      "        Cognome : Rossi", "        Stipendio : 2000", "", "",
                      "        Vuoi inserire i dati di unaltro dipendente (s / n)?", ""},
                     {14, 59}));
  EXPECT_EQ(v.dir.leggi("dati.txt"), "Anna Rossi 2000.00\n");
  v.t.digita("s");  // the question was still waiting: one more employee
  EXPECT_TRUE(mostra(v.s, 7, {"        Dati dipendente", "", "        Nome :", ""}, {9, 15}));
}

INSTANTIATE_TEST_SUITE_P(
    Disegno, Incolla,
    testing::Values(CasoIncolla{"NomeFileConMarcatori", 0, true},
                    CasoIncolla{"NomeFileSenzaMarcatori", 0, false},
                    CasoIncolla{"NomeConMarcatori", 1, true},
                    CasoIncolla{"NomeSenzaMarcatori", 1, false},
                    CasoIncolla{"CognomeConMarcatori", 2, true},
                    CasoIncolla{"CognomeSenzaMarcatori", 2, false},
                    CasoIncolla{"StipendioConMarcatori", 3, true},
                    CasoIncolla{"StipendioSenzaMarcatori", 3, false}),
    [](const testing::TestParamInfo<CasoIncolla>& i) { return std::string(i.param.nome); });

/// The paste markers are never a key: a paste at the menu, at a pause and
/// at the closing question answers with its keys alone.
TEST(DisegnoMarcatori, AlMenuNonSonoUnTastoNeTesto) {
  AlMenu v;
  v.dir.scrivi("dati.txt", kRecord);
  v.t.digita(kInizioIncolla + "v" + kFineIncolla);
  ASSERT_TRUE(percorri(v, 7,
                       {{"", con({"        Inserisci il nome del file che contiene i dati : "}, ""),
                         {7, 57}}}));
  v.t.digita("dati\r");
  EXPECT_TRUE(v.s.attenditesto("Rossi")) << v.s.stampa();
}

TEST(DisegnoMarcatori, AllaPausaNonSonoUnTasto) {
  AlMenu v;
  v.t.digita("vnessuno\r");
  ASSERT_TRUE(v.s.attenditesto(kPausa)) << v.s.stampa();
  v.t.digita(kInizioIncolla + "e" + kFineIncolla);  // "e" ends the pause, and only that
  EXPECT_TRUE(mostra(v.s, 18, {"        [E] Esci", "", "        Digita la scelta...", ""},
                     {20, 27}));
  v.t.digita("v");  // the menu reads this key
  EXPECT_TRUE(mostra(v.s, 7, {"        Inserisci il nome del file che contiene i dati :", ""},
                     {7, 57}));
}

TEST(DisegnoMarcatori, AllaDomandaFinaleRispondeIlTastoIncollato) {
  AlMenu v;
  v.dir.scrivi("dati.txt", "");
  v.t.digita("adati\rAnna\rRossi\r1\r");
  ASSERT_TRUE(v.s.attenditesto("(s / n)?")) << v.s.stampa();
  v.t.digita(kInizioIncolla + "s" + kFineIncolla);
  EXPECT_TRUE(mostra(v.s, 7, {"        Dati dipendente", "", "        Nome :", ""}, {9, 15}));
  EXPECT_EQ(v.dir.leggi("dati.txt"), "Anna Rossi 1.00\n");
}

// ---------------------------------------------------------------------------
// The terminal's settings and bracketed paste given back on every way out:
// velmora asks for bracketed paste while it holds the terminal, and its
// last word on it, in the bytes it writes, turns it off.

const char kPasteSi[] = "\x1b[?2004h";
const char kPasteNo[] = "\x1b[?2004l";

/// Whether the last bracketed paste switch in `uscita` is `ultimo`.
bool ultimopaste(const std::string& uscita, const char* ultimo) {
  std::size_t h = uscita.rfind(kPasteSi), l = uscita.rfind(kPasteNo);
  if (std::string(ultimo) == kPasteSi) return h != std::string::npos && (l == std::string::npos || h > l);
  return l != std::string::npos && (h == std::string::npos || l > h);
}

struct CasoUscita {
  const char* nome;
  bool allariga;      // at a line read rather than at the menu
  const char* tasti;  // typed to go, when not empty
  int segnale;        // sent to go otherwise
  int stato;          // velmora's end
};

void PrintTo(const CasoUscita& c, std::ostream* o) { *o << c.nome; }

class Uscite : public testing::TestWithParam<CasoUscita> {};

TEST_P(Uscite, RidannoIlTerminaleEIlPasteComeErano) {
  const CasoUscita& c = GetParam();
  AlMenu v;
  ASSERT_TRUE(v.t.attendifinche([&] { return ultimopaste(v.t.schermo(), kPasteSi); }))
      << coda(v.t.schermo());
  if (c.allariga) {
    v.t.digita("v");
    ASSERT_TRUE(v.s.attenditesto("i dati :")) << v.s.stampa();
  }
  if (*c.tasti) v.t.digita(c.tasti);
  else v.t.segnala(c.segnale);
  EXPECT_EQ(v.t.fine(), c.stato);
  EXPECT_TRUE(v.t.attendifinche([&] { return ultimopaste(v.t.schermo(), kPasteNo); }))
      << coda(v.t.schermo());
  EXPECT_TRUE(v.t.comeprima());
}

INSTANTIATE_TEST_SUITE_P(
    Disegno, Uscite,
    testing::Values(CasoUscita{"Esci", false, "ex", 0, 0},
                    CasoUscita{"FineDellIngresso", true, "\x04", 0, 0},
                    CasoUscita{"CtrlCAlMenu", false, "\x03", 0, 128 + SIGINT},
                    CasoUscita{"CtrlCAllaRiga", true, "\x03", 0, 128 + SIGINT},
                    CasoUscita{"CtrlBarraRovesciata", true, "\x1c", 0, 128 + SIGQUIT},
                    CasoUscita{"Sigterm", true, "", SIGTERM, 128 + SIGTERM},
                    CasoUscita{"Sighup", true, "", SIGHUP, 128 + SIGHUP}),
    [](const testing::TestParamInfo<CasoUscita>& i) { return std::string(i.param.nome); });

/// Stopped by Ctrl+Z inside a line: the terminal as it was and bracketed
/// paste off while stopped; after the continue, bracketed paste and
/// velmora's mode are back and the screen is drawn afresh.
TEST(DisegnoUscite, FermatoConCtrlZ) {
#ifndef __linux__
  GTEST_SKIP() << "telling that velmora stopped reads Linux's /proc";
#endif
  AlMenu v;
  v.t.digita("v");
  ASSERT_TRUE(v.s.attenditesto("i dati :")) << v.s.stampa();
  v.t.digita("da" + kSinistra);
  // The stop comes from the terminal at once: the line must be read first.
  ASSERT_TRUE(v.s.attendi([](const SchermoReso& s) { return s.cursore() == Cursore{7, 58}; }))
      << v.s.stampa();
  v.t.digita("\x1a");
  ASSERT_TRUE(v.t.attendifermo());
  EXPECT_TRUE(v.t.attendifinche([&] { return ultimopaste(v.t.schermo(), kPasteNo); }))
      << coda(v.t.schermo());
  EXPECT_TRUE(v.t.comeprima());
  v.t.segnala(SIGCONT);
  EXPECT_TRUE(v.t.attendifinche([&] { return ultimopaste(v.t.schermo(), kPasteSi); }))
      << coda(v.t.schermo());
  EXPECT_TRUE(v.t.attendimodotasto());
  // Drawn afresh, with the line and the cursor where they were.
  EXPECT_TRUE(mostra(v.s, 0,
                     {"", "        Programma Velmora       Team Velmora, 16/12/2026", "",
                      "        Archivio dei dipendenti", "", "", "",
                      "        Inserisci il nome del file che contiene i dati : da", ""},
                     {7, 58}));
  v.t.digita("\x03");
  EXPECT_EQ(v.t.fine(), 128 + SIGINT);
  EXPECT_TRUE(ultimopaste(v.t.schermo(), kPasteNo)) << coda(v.t.schermo());
  EXPECT_TRUE(v.t.comeprima());
}

// ---------------------------------------------------------------------------
// `velmora & sleep 0.3; fg` typed into an interactive bash: bash gives
// velmora the terminal without a SIGCONT, since the job still runs.

std::string citato(const std::string& parola) {
  std::string q = "'";
  for (char c : parola) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

TEST(DisegnoFg, VelmoraPortataAvantiPrendeIlTerminale) {
#ifndef __linux__
  GTEST_SKIP() << "bash's job control, as on the Linux machines that run this";
#endif
  CartellaTemporanea dir;
  Terminale t(dir.percorso(),
              Comando{{"env", "PS1=$ ", "HISTFILE=", "TERM=xterm", "bash", "--norc", "--noprofile",
                       "-i"}});
  SchermoReso s(t);
  ASSERT_TRUE(s.attendi([](const SchermoReso& x) { return x.riga(x.cursore().riga) == "$"; }))
      << s.stampa();
  t.digita("bind 'set enable-bracketed-paste off'\r");
  ASSERT_TRUE(s.attendi([](const SchermoReso& x) {
    return x.cursore().riga == 1 && x.riga(1) == "$";
  })) << s.stampa();
  std::string comando;
  for (const std::string& parola : comandoper(velmora())) comando += citato(parola) + " ";
  t.digita(comando + "& sleep 0.3; fg\r");
  // fg names the job it brings forward, after velmora's menu.
  ASSERT_TRUE(s.attenditesto(kScelta)) << s.stampa();
  ASSERT_TRUE(t.attendi(velmora(), 2)) << coda(t.schermo());
  t.digita("v");  // no Enter: a key at once
  EXPECT_TRUE(mostra(s, 7, {"        Inserisci il nome del file che contiene i dati :", ""},
                     {7, 57}));
  t.digita("nessuno\r");
  ASSERT_TRUE(s.attenditesto(kPausa)) << s.stampa();
  t.digita("x");
  ASSERT_TRUE(s.attenditesto(kScelta)) << s.stampa();
  t.digita("e");
  ASSERT_TRUE(s.attenditesto("Programma terminato")) << s.stampa();
  t.digita("x");
  // Back at the shell, which was left nothing to read.
  EXPECT_TRUE(s.attendi([](const SchermoReso& x) { return x.riga(x.cursore().riga) == "$"; }))
      << s.stampa();
  t.digita("echo fatto\r");
  EXPECT_TRUE(s.attendi([](const SchermoReso& x) {
    return x.cursore().riga >= 1 && x.riga(x.cursore().riga - 1) == "fatto" &&
           x.riga(x.cursore().riga) == "$";
  })) << s.stampa();
  EXPECT_FALSE(s.mostra("not found")) << s.stampa();
  t.digita("exit\r");
  EXPECT_EQ(t.fine(), 0);
}

}  // namespace
