// The line editor through the scripted console: editing, echo, the
// characters and their columns, Enter, the end of input, the redraw after a
// stop.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console.h"
#include "fake-console.h"
#include "fake-terminal.h"
#include "charset.h"

namespace {

const char kPulisci[] = "\x1b[H\x1b[2J\x1b[3J";

struct CasoEditore {
  const char* nome;
  std::string ingresso;  // typed at a line prompt
  std::string campo;
  std::string schermo;   // what the screen shows after it, and the cursor
  const char* locale = "C";  // and the terminal says UTF-8 (IUTF8)
  bool iutf8 = true;
  std::size_t capacita = 60;
};

class Editore : public testing::TestWithParam<CasoEditore> {};

/// Each line typed or pasted at a terminal is edited and echoed by
/// Velmora's own line editor, by whole characters and their columns.
TEST_P(Editore, EcoEModifica) {
  const CasoEditore& c = GetParam();
  fintolocale(c.locale);
  Modello m;
  m.iutf8 = c.iutf8;
  finta({{c.ingresso}}, true, m);
  char campo[64];
  leggiriga(campo, c.capacita);
  svuotauscita();
  EXPECT_EQ(std::string(campo), c.campo);
  EXPECT_EQ(resa(fintauscita(), 80, 24, caratteriutf8(c.locale, nullptr, nullptr, c.iutf8)),
            c.schermo);
  fintolocale("C");
}

INSTANTIATE_TEST_SUITE_P(
    Casi, Editore,
    testing::Values(
        CasoEditore{"Semplice", "Anna\nDe Luca\n", "Anna", "Anna@1,0"},
        CasoEditore{"InvioCr", "Anna\rDe Luca\r", "Anna", "Anna@1,0"},
        CasoEditore{"Cancella", "Ann\x7fna\n", "Anna", "Anna@1,0"},
        CasoEditore{"CancellaCtrlH", "Ann\bna\n", "Anna", "Anna@1,0"},
        CasoEditore{"CancellaSuVuota", "\x7f" "a\n", "a", "a@1,0"},
        CasoEditore{"CancellaRiga", "xyz\x15" "Anna\n", "Anna", "Anna@1,0"},
        CasoEditore{"CancellaParola", "uno due \t\x17tre\n", "uno tre", "uno tre@1,0"},
        CasoEditore{"CancellaParolaSuVuota", "\x17" "a\n", "a", "a@1,0"},
        CasoEditore{"CancellaUnCarattereUtf8", "caf\xc3\xa9\x7f" "e\n", "cafe", "cafe@1,0"},
        // The locale, not the terminal's word, tells UTF-8 from bytes.
        CasoEditore{"Utf8SenzaIutf8", "caf\xc3\xa9\x7f" "e\n", "cafe", "cafe@1,0", "it_IT.UTF-8",
                    false},
        CasoEditore{"Utf8MinuscoloSenzaIutf8", "\xc3\xa9\x7f" "e\n", "e", "e@1,0", "C.utf8",
                    false},
        CasoEditore{"Latin1ConIutf8", "caf\xe9\x7f" "e\n", "cafe", "cafe@1,0",
                    "it_IT.ISO-8859-1", true},
        CasoEditore{"Latin1ByteUtf8", "\xc3\xa9\x7f\n", "\xc3", "\xc3@1,0", "it_IT.ISO-8859-1",
                    true},
        CasoEditore{"CSenzaIutf8AByte", "\xc3\xa9\x7f\n", "\xc3", "\xc3@1,0", "C", false},
        CasoEditore{"Largo", "\xe4\xb8\xad\x7f" "a\n", "a", "a@1,0"},
        CasoEditore{"EmojiLargo", "\xf0\x9f\x98\x80\x7f\n", "", "@1,0"},
        CasoEditore{"SegnoCombinante", "ne\xcc\x81\x7f" "a\n", "na", "na@1,0"},
        CasoEditore{"SegnoSuLargo", "\xe4\xb8\xad\xcc\x81\x7f\n", "", "@1,0"},
        CasoEditore{"CancellaUnaTabulazione", "\t\x7f" "a\n", "a", "a@1,0"},
        CasoEditore{"TabulazioneDopoTesto", "abc\t\x7f\n", "abc", "abc@1,0"},
        CasoEditore{"TabulazioneComeSpazi", "ab\tc\n", "ab\tc", "ab      c@1,0"},
        // Keys that are not text are not kept: Up with no history does nothing.
        CasoEditore{"FrecciaNonTenuta", "\x1b[A\n", "", "@1,0"},
        CasoEditore{"ControlloCancellato", "a\x02\x7f\n", "a", "a@1,0"},
        CasoEditore{"CtrlSCtrlQ", "\x13\x11\n", "\x13\x11", "^S^Q@1,0"},
        CasoEditore{"ControlloTenutoConEco", "a\x02" "b\n", "a\x02" "b", "a^Bb@1,0"},
        CasoEditore{"NulDopoLaModifica", std::string("a\0b\n", 4), "a", "a^@b@1,0"},
        CasoEditore{"Letterale", "a\x16\x7f" "b\x16\x04\x16\x15\n", "a\x7f" "b\x04\x15",
                    "a^?b^D^U@1,0"},
        CasoEditore{"LetteraleInvio", "a\x16\r\x16\n\n", "a\r\n", "a^M^J@1,0"},
        CasoEditore{"LetteraleEsc", "a\x16\x1b[D\n", "a\x1b[D", "a^[[D@1,0"},
        CasoEditore{"C1", "\xc2\x9b" "x\n", "\xc2\x9b" "x", "?x@1,0"},
        CasoEditore{"Riordino", "a\xe2\x80\x8f\xe2\x81\xa6" "b\n", "a\xe2\x80\x8f\xe2\x81\xa6" "b",
                    "a??b@1,0"},
        CasoEditore{"MalformatoInterrotto", "\xc3x\n", "\xc3x", "?x@1,0"},
        CasoEditore{"MalformatoSurrogato", "\xed\xa0\x80\n", "\xed\xa0\x80", "???@1,0"},
        CasoEditore{"Continuazione", "\x80\x7f" "a\n", "a", "a@1,0"},
        CasoEditore{"C1AByte", "\x9b\xe9\n", "\x9b\xe9", "?\xe9@1,0", "it_IT.ISO-8859-1"},
        CasoEditore{"CtrlDInMezzoScartato", "An\x04na\n", "Anna", "Anna@1,0"},
        // At the start of a line that holds text it is not the end either.
        CasoEditore{"CtrlDInTestaConTestoScartato", "Anna\x01\x04\n", "Anna", "Anna@1,0"},
        CasoEditore{"CancellaPrimaDellaCapacita", "abcd\x7f\x7fx\n", "abx", "abx@1,0", "C", true,
                    3},
        CasoEditore{"CrPrimaDellaFine", "ab\r\n", "ab", "ab@1,0"}),
    [](const testing::TestParamInfo<CasoEditore>& i) { return std::string(i.param.nome); });

const char kAggiunge[] = "\n\n\tInserisci il nome del file a cui aggiungere i dati : ";
const std::string kRigaAggiunge = "        Inserisci il nome del file a cui aggiungere i dati : ";

/// Keys typed in a line, each piece of `pezzi` more than a key's time after
/// the one before, after `prompt` on a screen `colonne` wide.
struct CasoTasti {
  const char* nome;
  std::vector<std::string> pezzi;
  std::string campo;    // the line, once Enter follows
  std::string schermo;  // the screen before Enter, and the cursor
  std::string prompt = "P> ";
  std::size_t colonne = 80;
};

std::vector<Pezzo> pezzi(const std::vector<std::string>& testi) {
  std::vector<Pezzo> p;
  for (const std::string& t : testi) p.push_back({t, !p.empty()});
  return p;
}

/// Writes `prompt`, reads a line over `p` and returns the line, or "(fine)"
/// when the input ended first.
std::string rigaletta(const std::vector<Pezzo>& p, const std::string& prompt,
                      std::size_t colonne, std::size_t righe = 24) {
  fintolocale("C");
  Modello m;
  m.colonne = colonne;
  m.righe = righe;
  finta(p, true, m);
  scrivi(prompt.c_str());
  char campo[64];
  try {
    leggiriga(campo, 60);
  } catch (const FineIngresso&) {
    svuotauscita();
    return "(fine)";
  }
  svuotauscita();
  return campo;
}

class TastiInRiga : public testing::TestWithParam<CasoTasti> {};

/// The keys of a line, judged on the screen they leave, the same in a
/// terminal that holds the cursor in the last column and in one that moves
/// on, and on the line they make.
TEST_P(TastiInRiga, SulloSchermoENellaRiga) {
  const CasoTasti& c = GetParam();
  EXPECT_EQ(rigaletta(pezzi(c.pezzi), c.prompt, c.colonne), "(fine)");
  EXPECT_EQ(resa(fintauscita(), c.colonne), c.schermo);
  std::vector<std::string> conInvio = c.pezzi;
  conInvio.push_back("\r");
  EXPECT_EQ(rigaletta(pezzi(conInvio), c.prompt, c.colonne), c.campo);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, TastiInRiga,
    testing::Values(
        CasoTasti{"SinistraPoiTesto", {"abc\x1b[DX"}, "abXc", "P> abXc@0,6"},
        CasoTasti{"SinistraSs3", {"abc\x1bODX"}, "abXc", "P> abXc@0,6"},
        CasoTasti{"SinistraConShift", {"abc\x1b[1;2DX"}, "abXc", "P> abXc@0,6"},
        CasoTasti{"SinistraRxvtShift", {"abc\x1b[dX"}, "abXc", "P> abXc@0,6"},
        CasoTasti{"SinistraInTesta", {"ab\x1b[D\x1b[D\x1b[DX"}, "Xab", "P> Xab@0,4"},
        CasoTasti{"DestraInFondo", {"ab\x1b[D\x1b[C\x1b[C\x1bOCX"}, "abX", "P> abX@0,6"},
        CasoTasti{"CtrlACtrlE", {"bc\x01" "a\x05" "d"}, "abcd", "P> abcd@0,7"},
        CasoTasti{"HomeEndCsi", {"bc\x1b[Ha\x1b[F" "d"}, "abcd", "P> abcd@0,7"},
        CasoTasti{"HomeEndTilde", {"bc\x1b[1~a\x1b[4~" "d"}, "abcd", "P> abcd@0,7"},
        CasoTasti{"HomeEndTildeRxvt", {"bc\x1b[7~a\x1b[8~" "d"}, "abcd", "P> abcd@0,7"},
        CasoTasti{"HomeEndSs3", {"bc\x1bOHa\x1bOF" "d"}, "abcd", "P> abcd@0,7"},
        CasoTasti{"HomeEndConModificatore", {"bc\x1b[1;5Ha\x1b[1;2F" "d"}, "abcd", "P> abcd@0,7"},
        CasoTasti{"Canc", {"abc\x01\x1b[3~"}, "bc", "P> bc@0,3"},
        CasoTasti{"CancCsiP", {"abc\x1b[D\x1b[P"}, "ab", "P> ab@0,5"},
        CasoTasti{"CancInFondoNiente", {"abc\x1b[3~"}, "abc", "P> abc@0,6"},
        // CSI P with parameters is F1 (xterm's Ctrl+F1), not Delete.
        CasoTasti{"CtrlF1NonCancella", {"abc\x1b[D\x1b[1;5P\x1b[1P"}, "abc", "P> abc@0,5"},
        CasoTasti{"CancConModificatore", {"abc\x01\x1b[3;5~"}, "bc", "P> bc@0,3"},
        CasoTasti{"CtrlK", {"abcd\x1b[D\x1b[D\x0b"}, "ab", "P> ab@0,5"},
        CasoTasti{"CtrlUInMezzo", {"abcd\x1b[D\x1b[D\x15"}, "cd", "P> cd@0,3"},
        CasoTasti{"CtrlWInMezzo", {"uno due\x1b[D\x1b[D\x17"}, "uno ue", "P> uno ue@0,7"},
        CasoTasti{"BackspaceInMezzo", {"abc\x1b[D\x7f"}, "ac", "P> ac@0,4"},
        CasoTasti{"ParolaCtrlSinistra", {"uno due tre\x1b[1;5DX"}, "uno due Xtre", "P> uno due Xtre@0,12"},
        CasoTasti{"ParolaAltB", {"uno due tre\x1b" "b\x1b" "bX"}, "uno Xdue tre", "P> uno Xdue tre@0,8"},
        CasoTasti{"ParolaAltSinistra", {"uno due\x1b[1;3DX"}, "uno Xdue", "P> uno Xdue@0,8"},
        CasoTasti{"ParolaCtrlDestra", {"uno due tre\x01\x1b[1;5CX"}, "unoX due tre", "P> unoX due tre@0,7"},
        CasoTasti{"ParolaAltF", {"uno due tre\x01\x1b" "f\x1b" "fX"}, "uno dueX tre", "P> uno dueX tre@0,11"},
        CasoTasti{"ParolaSs3ConModificatore", {"uno due\x1bO5DX"}, "uno Xdue", "P> uno Xdue@0,8"},
        CasoTasti{"ParolaRxvtSs3", {"uno due\x1bOdX\x1bOc"}, "uno Xdue", "P> uno Xdue@0,11"},
        CasoTasti{"AltBackspace", {"uno due\x1b\x7f"}, "uno ", "P> uno@0,7"},
        CasoTasti{"AltBackspaceInMezzo", {"uno due tre\x1b[1;5D\x1b\x7f"}, "uno tre", "P> uno tre@0,7"},
        CasoTasti{"EscCancellaTutto", {"abc", "\x1b", "x"}, "x", "P> x@0,4"},
        CasoTasti{"EscInFondo", {"abc", "\x1b"}, "", "P>@0,3"},
        CasoTasti{"InsNonFaNiente", {"ab\x1b[D\x1b[2~\x1b[4hX"}, "aXb", "P> aXb@0,5"},
        CasoTasti{"TastiFunzioneNiente", {"ab\x1b[15~\x1bOP\x1b[5~\x1b[[A\x1bx\x1b[?1h"}, "ab",
                  "P> ab@0,5"},
        CasoTasti{"SegnoInMezzo", {"cafe\xcc\x81\x1b[DX"}, "cafXe\xcc\x81", "P> cafXe\xcc\x81@0,7"},
        CasoTasti{"SegnoDopoIlCursore", {"ea\x1b[D\xcc\x81"}, "e\xcc\x81" "a", "P> e\xcc\x81" "a@0,4"},
        CasoTasti{"LargoInMezzo", {"\xe4\xb8\x80\xea\xb0\x80\x1b[DX"}, "\xe4\xb8\x80X\xea\xb0\x80",
                  "P> \xe4\xb8\x80X\xea\xb0\x80@0,6"},
        CasoTasti{"CancellaLargoInMezzo", {"\xe4\xb8\x80\xea\xb0\x80" "a\x1b[D\x7f"},
                  "\xe4\xb8\x80" "a", "P> \xe4\xb8\x80" "a@0,5"},
        CasoTasti{"TabInMezzo", {"a\tb\x1b[D\x1b[DX"}, "aX\tb", "P> aX   b@0,5"},
        CasoTasti{"TabSpostataDaUnInserimento", {"ab\tc\x01XYZ"}, "XYZab\tc", "P> XYZab        c@0,6"},
        // A line that ends in the last column: the cursor at the next row's
        // start on every terminal, and one Backspace takes the last character.
        CasoTasti{"FinoAllUltimaColonna", {"abcdefghijklmnopqrs"}, "abcdefghijklmnopqrs",
                  "\n\n" + kRigaAggiunge + "abcdefghijklmnopqrs@3,0", kAggiunge},
        CasoTasti{"UltimaColonnaCancellata", {"abcdefghijklmnopqrs\x7f"}, "abcdefghijklmnopqr",
                  "\n\n" + kRigaAggiunge + "abcdefghijklmnopqr@2,79", kAggiunge},
        // A mark typed after a character that filled its row goes over it.
        CasoTasti{"SegnoDopoLUltimaColonna", {"abcdefghijklmnopqre", "\xcc\x81"},
                  "abcdefghijklmnopqre\xcc\x81",
                  "\n\n" + kRigaAggiunge + "abcdefghijklmnopqre\xcc\x81@3,0", kAggiunge},
        CasoTasti{"LargoNellUltimaColonna", {"abcdefghijklmnopqr\xe4\xb8\x80"},
                  "abcdefghijklmnopqr\xe4\xb8\x80",
                  "\n\n" + kRigaAggiunge + "abcdefghijklmnopqr\n\xe4\xb8\x80@3,2", kAggiunge},
        CasoTasti{"LargoNellUltimaColonnaCancellato", {"abcdefghijklmnopqr\xe4\xb8\x80\x7f"},
                  "abcdefghijklmnopqr", "\n\n" + kRigaAggiunge + "abcdefghijklmnopqr@2,79",
                  kAggiunge},
        CasoTasti{"VenticinqueCaratteri", {"abcdefghijklmnopqrstuvwxy"},
                  "abcdefghijklmnopqrstuvwxy",
                  "\n\n" + kRigaAggiunge + "abcdefghijklmnopqrs\ntuvwxy@3,6", kAggiunge},
        CasoTasti{"IndietroOltreLaPiega", {"abcdefghijklmnopqrstuvwxy\x7f\x7f\x7f\x7f\x7f\x7f\x7f"},
                  "abcdefghijklmnopqr", "\n\n" + kRigaAggiunge + "abcdefghijklmnopqr@2,79",
                  kAggiunge},
        CasoTasti{"CtrlUOltreLaPiega", {"abcdefghijklmnopqrstuvwxy\x15" "dati"}, "dati",
                  "\n\n" + kRigaAggiunge + "dati@2,65", kAggiunge},
        CasoTasti{"CtrlWOltreLaPiega", {"abcdefghijklmnopqrstuvwxy\x17"}, "",
                  "\n\n" + kRigaAggiunge.substr(0, kRigaAggiunge.size() - 1) + "@2,61",
                  kAggiunge},
        CasoTasti{"SinistraOltreLaPiega", {"abcdefghijklmnopqrstuvwxy\x1b[D\x1b[D\x1b[D\x1b[D"
                                           "\x1b[D\x1b[D\x1b[DX"},
                  "abcdefghijklmnopqrXstuvwxy",
                  "\n\n" + kRigaAggiunge + "abcdefghijklmnopqrX\nstuvwxy@3,0", kAggiunge},
        CasoTasti{"HomeOltreLaPiega", {"abcdefghijklmnopqrstuvwxy\x1b[HX"},
                  "Xabcdefghijklmnopqrstuvwxy",
                  "\n\n" + kRigaAggiunge + "Xabcdefghijklmnopqr\nstuvwxy@2,62", kAggiunge},
        // A tab near the right edge reaches no further than the row's end.
        CasoTasti{"TabInFondoAllaRiga", {"abcdefghijklmnop\t"}, "abcdefghijklmnop\t",
                  "\n\n" + kRigaAggiunge + "abcdefghijklmnop@3,0", kAggiunge},
        CasoTasti{"TabInFondoCancellata", {"abcdefghijklmnop\tx\x7f\x7f"}, "abcdefghijklmnop",
                  "\n\n" + kRigaAggiunge + "abcdefghijklmnop@2,77", kAggiunge},
        CasoTasti{"TabInFondoPoiCtrlU", {"abcdefghijklmnop\tx\x15"}, "",
                  "\n\n" + kRigaAggiunge.substr(0, kRigaAggiunge.size() - 1) + "@2,61",
                  kAggiunge},
        // A width that is not a multiple of 8.
        CasoTasti{"Larghezza37", {"abcdefghijklmnopqrstuvwxyz0123456789\t" "A"},
                  "abcdefghijklmnopqrstuvwxyz0123456789\tA",
                  "P> abcdefghijklmnopqrstuvwxyz01234567\n89      A@1,9", "P> ", 37},
        CasoTasti{"Larghezza37Indietro", {"abcdefghijklmnopqrstuvwxyz0123456789\x1b[H\x0b"}, "",
                  "P>@0,3", "P> ", 37},
        // Home from a line's third row goes up two rows.
        CasoTasti{"Larghezza37TreRigheHome",
                  {"01234567890123456789012345678901234567890123456789012345678901234567890123456789"
                   "\x1b[HX"},
                  "X01234567890123456789012345678901234567890123456789012345678",  // 60 kept
                  "P> X012345678901234567890123456789012\n3456789012345678901234567890123456789"
                  "\n0123456789@0,4", "P> ", 37},
        CasoTasti{"Larghezza40InMezzo", {"0123456789012345678901234567890123456789ab\x01X"},
                  "X0123456789012345678901234567890123456789ab",
                  "P> X012345678901234567890123456789012345\n6789ab@0,4", "P> ", 40}),
    [](const testing::TestParamInfo<CasoTasti>& i) { return std::string(i.param.nome); });

/// A terminal that says it has 0 columns is taken as 80 wide.
TEST(Larghezza, ZeroColonneSonoOttanta) {
  EXPECT_EQ(rigaletta(pezzi({std::string(85, 'x')}), "P> ", 0), "(fine)");
  EXPECT_EQ(resa(fintauscita(), 80), "P> " + std::string(77, 'x') + "\n" + std::string(8, 'x') + "@1,8");
}

/// A resize while a line is typed draws the screen again at the new width.
TEST(Ridisegno, DopoUnCambioDiLarghezza) {
  fintolocale("C");
  std::vector<Pezzo> p = pezzi({"abcdefghijklmnopqrstuvwxy", "z\x1b[H"});
  p[1].colonne = 70;
  EXPECT_EQ(rigaletta(p, kAggiunge, 80), "(fine)");
  const std::string& u = fintauscita();
  EXPECT_EQ(resa(u.substr(u.rfind(kPulisci)), 70),
            "\n\n" + kRigaAggiunge + "abcdefghi\njklmnopqrstuvwxyz@2,61");
}

/// A line taller than the screen is drawn afresh under its prompt line when
/// it changes other than at its end, since the cursor cannot go up past the
/// screen's top.
TEST(Ridisegno, RigaPiuAltaDelloSchermo) {
  EXPECT_EQ(rigaletta(pezzi({std::string(30, 'a'), "\x1b[DX"}), "P> ", 10, 3), "(fine)");
  EXPECT_EQ(resa(fintauscita(), 10, 3), "aaaaaaaaaa\naaaaaaaaaa\naaXa@2,3");
}

/// Reads lines of `capacita` bytes at a terminal until the end of input.
std::vector<std::string> righeterminale(const std::vector<Pezzo>& pezzi) {
  fintolocale("C");
  finta(pezzi, true);
  return righefinoallafine(60);
}

TEST(EditoreRighe, SoloInvioFinisceLaRiga) {
  EXPECT_EQ(righeterminale({{"Anna\r\nDe Luca\r\n12\r\n"}}),
            (std::vector<std::string>{"Anna", "De Luca", "12"}));
  EXPECT_EQ(righeterminale({{"Anna\r"}, {"\nX\r"}}), (std::vector<std::string>{"Anna", "X"}));
  // An LF that comes late is an Enter of its own.
  EXPECT_EQ(righeterminale({{"Anna\r"}, {"\nX\r", true}}),
            (std::vector<std::string>{"Anna", "", "X"}));
  EXPECT_EQ(righeterminale({{"Anna\n\nX\n"}}), (std::vector<std::string>{"Anna", "", "X"}));
  // Text that no Enter ended is no line.
  EXPECT_EQ(righeterminale({{"Anna\rRos"}}), (std::vector<std::string>{"Anna"}));
}

TEST(EditoreRighe, CtrlDInTestaFinisceLIngresso) {
  EXPECT_EQ(righeterminale({{"uno\n\x04" "Anna\n"}}), (std::vector<std::string>{"uno"}));
  // A line typed and erased is empty again.
  EXPECT_EQ(righeterminale({{"ab\x7f\x7f\x04" "Anna\n"}}), (std::vector<std::string>{}));
  char campo[20];
  EXPECT_THROW(leggitasto(), FineIngresso);
  EXPECT_THROW(leggiriga(campo), FineIngresso);
}

TEST(EditoreRighe, AlPiu4095Byte) {
  fintolocale("C");
  finta({{std::string(5000, 'x') + "\x7fy\n"}}, true);
  static char campo[5000];
  leggiriga(campo, sizeof campo - 1);
  svuotauscita();
  EXPECT_EQ(std::string(campo), std::string(4094, 'x') + "y");
  std::string schermo = resa(fintauscita());
  const std::string fine = "\n" + std::string(14, 'x') + "y@23,0";  // 51 rows of 80, and 15
  EXPECT_EQ(schermo.substr(schermo.size() - fine.size()), fine);
}

/// What was written from the first `inizio` on, once sent out.
std::string schermoda(const char* inizio) {
  svuotauscita();
  return fintauscita().substr(fintauscita().find(inizio));
}

/// Ctrl+R shows the prompt line and the text kept, under a line end.
TEST(EditoreRighe, RistampaConIlPrompt) {
  fintolocale("C");
  finta({{"Ann\x7fn\x12" "a\n"}}, true);
  inizio();
  scrivi("\n\tNome : ");
  char campo[20];
  leggiriga(campo);
  EXPECT_STREQ(campo, "Anna");
  EXPECT_EQ(resa(schermoda("\tNome : ")), "        Nome : Ann\n        Nome : Anna@2,0");
}

/// A terminal whose standard output is elsewhere still shows what is typed,
/// and nothing of it goes to standard output.
TEST(EditoreRighe, EcoAlTerminaleQuandoLUscitaNonLoE) {
  fintolocale("C");
  Modello m;
  m.uscitaterminale = false;
  finta({{"Ann\x7fna\x12\n"}}, true, m);
  scrivi("Nome : ");
  char campo[20];
  leggiriga(campo);
  svuotauscita();
  EXPECT_STREQ(campo, "Anna");
  EXPECT_EQ(fintauscita(), "Nome : ");
  EXPECT_EQ(resa(fintoterminale()), "Anna\nAnna@2,0");
}


/// After a stop, the screen since its last clear is drawn again, then what
/// the line being read keeps; the read goes on.
TEST(Ridisegno, DopoUnoStopAllaRiga) {
  fintolocale("C");
  finta({{"An"}, {"na\n", false, true}}, true);
  scrivi("prima\n");
  inizio();
  scrivi("\n\tNome : ");
  char campo[20];
  leggiriga(campo);
  EXPECT_STREQ(campo, "Anna");
  const std::string schermo = schermoda(kPulisci);
  const std::string fino = schermo.substr(0, schermo.find("\tNome : ") + 8);
  EXPECT_EQ(schermo, fino + "An" + fino + "Anna\n");
}

TEST(Ridisegno, DopoUnoStopAlTasto) {
  finta({{"x", false, true}, {"y", false, true}}, true);
  inizio();
  scrivi("menu");
  leggitasto();
  scrivi(" dopo");
  leggitasto();
  svuotauscita();
  const std::string primo = fintauscita().substr(0, fintauscita().find("menu") + 4);
  EXPECT_EQ(fintauscita(), primo + primo + " dopo" + primo + " dopo");
}

/// What is drawn again is at most the last 64 KiB, from a line start.
TEST(Ridisegno, AlPiuSessantaquattroKiBDaUnInizioDiRiga) {
  finta({{"x", false, true}}, true);
  pulisci();
  std::string riga(99, 'a');
  riga += '\n';
  for (int i = 0; i < 700; ++i) scrivi(riga.c_str());  // 70,000 bytes
  leggitasto();
  svuotauscita();
  std::string ridisegnato = fintauscita().substr(fintauscita().rfind(kPulisci) + 11);
  EXPECT_EQ(ridisegnato.size(), 655u * riga.size());
  EXPECT_EQ(ridisegnato.substr(0, 100), riga);
  finta({{"x", false, true}}, true);
  pulisci();
  scrivi(std::string(70000, 'a').c_str());
  leggitasto();
  svuotauscita();
  EXPECT_EQ(fintauscita().substr(fintauscita().size() - 11), kPulisci);  // no line start
}

TEST(Ridisegno, NienteQuandoLUscitaNonEIlTerminale) {
  Modello m;
  m.uscitaterminale = false;
  finta({{"x", false, true}}, true, m);
  scrivi("menu");
  leggitasto();
  svuotauscita();
  EXPECT_EQ(fintauscita(), "menu");
}

/// A Windows console line read that a Ctrl+C, ignored, broke off shows its
/// prompt line again under the one the text was typed at.
TEST(Ridisegno, RigaAnnullataDallaConsoleRipeteIlPrompt) {
  Modello m;
  m.righeacaratteri = true;
  m.fineriga = 0x1A;
  finta({{"dati\r\n"}, {"Anna\r\n", false, false, true}}, true, m);
  inizio();
  scrivi("\n\tFile : ");
  char campo[20];
  leggiriga(campo);
  scrivi("\n\tNome : ");
  leggiriga(campo);
  EXPECT_STREQ(campo, "Anna");
  EXPECT_EQ(schermoda("\tFile : "), "\tFile : \n\tNome : \n\tNome : ");
}

}  // namespace
