// File-name completion over a real folder: which names are candidates,
// how far the typed text is completed, and the listing of the candidates.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "completion.h"
#include "fake-filesystem.h"
#include "filesystem.h"
#include "tempdir.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

/// What a folder holds, one entry a string: a data file's name; a name
/// ending in "/", a folder; "@name", a link to nothing.  Names may hold
/// "/" to put an entry in a sub-folder made before it.
using Voci = std::vector<std::string>;

/// Runs inside a scratch folder of its own, the current folder for the
/// test's while.
class Completa : public testing::Test {
 protected:
  void SetUp() override {
    prima_ = fs::current_path();
    fs::current_path(fs::u8path(cartella_.percorso()));
  }
  void TearDown() override { fs::current_path(prima_); }

  static void crea(const Voci& voci) {
    for (const std::string& v : voci) {
      if (v[0] == '@') {
        fs::create_symlink("manca", v.substr(1));
      } else if (v.back() == '/') {
        fs::create_directory(fs::u8path(v));
      } else {
        ASSERT_TRUE(creafilevuoto(v.c_str())) << v;
      }
    }
  }

 private:
  CartellaTemporanea cartella_;
  fs::path prima_;
};

Completamento completata(const std::string& digitato, bool senzacaso = false,
                         std::size_t capacita = 18) {
  return completa(digitato.data(), digitato.size(), capacita, senzacaso);
}

struct CasoCompleta {
  const char* nome;
  Voci voci;
  std::string digitato;
  bool senzacaso;
  std::string testo;
  std::vector<std::string> nomi;
};

class Candidati : public Completa, public testing::WithParamInterface<CasoCompleta> {};

/// Each case twice: with the types the folder's listing gives, and with
/// none given, as a file system that says DT_UNKNOWN lists, where every
/// entry is looked at: the candidates are the same.
TEST_P(Candidati, NellaCartella) {
  const CasoCompleta& c = GetParam();
  crea(c.voci);
  for (bool sconosciuto : {false, true}) {
    SCOPED_TRACE(sconosciuto ? "no type listed" : "the listed types");
    guasti.tiposconosciuto = sconosciuto;
    Completamento r = completata(c.digitato, c.senzacaso);
    guasti = {};
    EXPECT_EQ(r.testo, c.testo);
    EXPECT_EQ(r.nomi, c.nomi);
  }
}

/// The cases, with those that only one kind of system can show.
std::vector<CasoCompleta> casicompleta() {
  std::vector<CasoCompleta> casi = {
      CasoCompleta{"UnCandidato", {"mario.txt", "luca.txt"}, "ma", false, "mario", {"mario"}},
      CasoCompleta{"InizioComune",
                   {"rossi1.txt", "rossi2.txt", "bianchi.txt"}, "ro", false, "rossi",
                   {"rossi1", "rossi2"}},
      CasoCompleta{"NessunInizioComune", {"bruno.txt", "anna.txt"}, "", false, "",
                   {"anna", "bruno"}},
      CasoCompleta{"NienteCorrisponde", {"anna.txt"}, "x", false, "x", {}},
      CasoCompleta{"CartellaVuota", {}, "", false, "", {}},
      CasoCompleta{"CartellaCheManca", {"anna.txt"}, "manca/a", false, "manca/a", {}},
      CasoCompleta{"Sottocartella", {"sub/", "sub/dati.txt", "sub/ora.txt", "dado.txt"},
                   "sub/da", false, "sub/dati", {"dati"}},
      CasoCompleta{"SottocartellaIntera", {"sub/", "sub/dati.txt", "sub/dora.txt"}, "sub/",
                   false, "sub/d", {"dati", "dora"}},
      CasoCompleta{"NascostoNonChiesto", {".nascosto.txt", "nome.txt"}, "", false, "nome",
                   {"nome"}},
      CasoCompleta{"NascostoChiesto", {".nascosto.txt", "nome.txt"}, ".", false, ".nascosto",
                   {".nascosto"}},
      // 18 bytes fit the field, 19 do not; the folder counts too.
      CasoCompleta{"TroppoLungo",
                   {"nome_di_diciotto_b.txt", "nome_di_diciannoveb.txt"}, "nome", false,
                   "nome_di_diciotto_b", {"nome_di_diciotto_b"}},
      CasoCompleta{"TroppoLungoConLaCartella",
                   {"sub/", "sub/nome_quindici_b.txt", "sub/nome_quattordi.txt"}, "sub/n",
                   false, "sub/nome_quattordi", {"nome_quattordi"}},
      CasoCompleta{"CartellaConNomeDiDati", {"cartella.txt/", "vero.txt"}, "", false, "vero",
                   {"vero"}},
      CasoCompleta{"ConSpazio", {"mario rossi.txt"}, "mario", false, "mario rossi",
                   {"mario rossi"}},
      CasoCompleta{"SoloSuffisso", {".txt"}, ".", false, ".", {}},
      CasoCompleta{"AltroSuffisso", {"dati.csv", "dati.txt.bak", "datitxt"}, "", false, "",
                   {}},
      // A common start never ends inside a character: è and é share a byte.
      CasoCompleta{"InizioComuneACaratteriInteri",
                   {"\xc3\xa8" "a.txt", "\xc3\xa9" "b.txt"}, "", false, "",
                   {"\xc3\xa8" "a", "\xc3\xa9" "b"}},
      CasoCompleta{"MaiuscoleByteAByte", {"x.TXT", "Mario.txt"}, "", false, "Mario",
                   {"Mario"}},
      CasoCompleta{"MaiuscoleInOgniCaso", {"x.TXT"}, "", true, "x", {"x"}},
      // In any case, the completed text is spelt as the file's name.
      CasoCompleta{"ScrittoComeIlFile", {"Mario.txt"}, "ma", true, "Mario", {"Mario"}},
      CasoCompleta{"ComeScrittoSeNienteSiAggiunge", {"Mario.txt", "MARIA.txt"}, "mari",
                   true, "mari", {"MARIA", "Mario"}},
      CasoCompleta{"InizioComuneInOgniCaso", {"Mario.txt", "MARIA.txt"}, "m", true, "MARI",
                   {"MARIA", "Mario"}},
      // What the listing looks at first, the typed start, decides as before.
      CasoCompleta{"StartLongerThanTheName", {"mar.txt", "marionetta.txt"}, "mario", false,
                   "marionetta", {"marionetta"}},
      CasoCompleta{"StartInAnotherCaseByteForByte", {"Mario.txt", "mario2.txt"}, "ma", false,
                   "mario2", {"mario2"}},
      CasoCompleta{"StartEndingInsideACharacter", {"\xc3\xa8" "a.txt"}, "\xc3", false,
                   "\xc3", {}},
      CasoCompleta{"StartWithAWholeCharacter", {"\xc3\xa8" "a.txt", "\xc3\xa9" "b.txt"},
                   "\xc3\xa8", false, "\xc3\xa8" "a", {"\xc3\xa8" "a"}},
      CasoCompleta{"StartBeyondAsciiInAnyCase", {"\xc3\xa8" "a.txt", "ea.txt"}, "\xc3\xa8",
                   true, "\xc3\xa8" "a", {"\xc3\xa8" "a"}},
      CasoCompleta{"NoLettersFoldedButLetters", {"[a.txt", "{b.txt"}, "[", true, "[a", {"[a"}}
  };
#ifdef _WIN32
  // Windows maps case beyond ASCII, in no language's way.
  casi.push_back(CasoCompleta{"MaiuscoleOltreAscii", {"\xc3\x89" "cole.txt"}, "\xc3\xa9", true,
                              "\xc3\x89" "cole", {"\xc3\x89" "cole"}});
#else
  // Names are bytes: completed as they are.
  casi.push_back(CasoCompleta{"ByteNonUtf8", {"caf\xe9.txt", "caf\xe9 2.txt"}, "c", false,
                              "caf\xe9", {"caf\xe9", "caf\xe9 2"}});
  casi.push_back(CasoCompleta{"LinkCheNonPortaANiente", {"@rotto.txt", "vero.txt"}, "", false,
                              "vero", {"vero"}});
#endif
  return casi;
}

INSTANTIATE_TEST_SUITE_P(
    Completamento, Candidati, testing::ValuesIn(casicompleta()),
    [](const testing::TestParamInfo<CasoCompleta>& i) { return std::string(i.param.nome); });

/// The listing's first look at a name: false only for a name that plainly
/// does not begin with the start; what it cannot tell (beyond ASCII in any
/// case, UTF-16 against UTF-8) is left to the full comparison.
TEST(NameStart, PlainlyNotOrMaybe) {
  struct Caso {
    const char* nome;
    const char* inizio;
    bool senzacaso;
    bool forse;
  };
  for (const Caso& c : {Caso{"dati1", "dati", false, true}, Caso{"dati1", "dato", false, false},
                        Caso{"da", "dati", false, false}, Caso{"", "d", false, false},
                        Caso{"x", "", false, true}, Caso{"Dati", "dati", false, false},
                        Caso{"Dati", "dati", true, true}, Caso{"DATI", "dAtI", true, true},
                        Caso{"da", "dati", true, false}, Caso{"[", "{", true, false},
                        Caso{"@", "`", true, false},
                        Caso{"d\xc3\xa8", "d\xc3\xa8", false, true},
                        Caso{"d\xc3\xa8", "d\xc3\xa9", false, false},
                        Caso{"d\xc3\xa8", "d\xc3\xa9", true, true},
                        Caso{"e\xc3\xa8", "d\xc3\xa8", true, false}}) {
    const InizioVoce v = {c.inizio, std::strlen(c.inizio), c.senzacaso};
    EXPECT_EQ(puoiniziare(c.nome, v), c.forse)
        << testing::PrintToString(c.nome) << " " << testing::PrintToString(c.inizio) << " "
        << c.senzacaso;
  }
  // UTF-16 names, as Windows lists them, against the typed UTF-8.
  struct CasoLargo {
    const char16_t* nome;
    const char* inizio;
    bool senzacaso;
    bool forse;
  };
  for (const CasoLargo& c :
       {CasoLargo{u"dati", "da", false, true}, CasoLargo{u"Dati", "da", false, false},
        CasoLargo{u"Dati", "da", true, true}, CasoLargo{u"d", "da", true, false},
        CasoLargo{u"d\u00e8", "d\xc3\xa8", false, true},
        CasoLargo{u"d\u00e8", "d\xc3\xa8", true, true},
        CasoLargo{u"x\u00e8", "y\xc3\xa8", true, false}}) {
    const InizioVoce v = {c.inizio, std::strlen(c.inizio), c.senzacaso};
    EXPECT_EQ(puoiniziare(c.nome, v), c.forse)
        << testing::PrintToString(c.inizio) << " " << c.senzacaso;
  }
}

/// Makes `nome` a symbolic link to `destinazione` (a folder when
/// `cartella`); false when this system makes none here.
bool collega(const char* destinazione, const char* nome, bool cartella) {
#ifdef _WIN32
  // Developer mode lets a user without the privilege make links.
  const DWORD kSenzaPrivilegio = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
  std::wstring d = fs::u8path(destinazione).wstring(), n = fs::u8path(nome).wstring();
  DWORD tipo = cartella ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0;
  if (!CreateSymbolicLinkW(n.c_str(), d.c_str(), tipo | kSenzaPrivilegio) &&
      !CreateSymbolicLinkW(n.c_str(), d.c_str(), tipo))
    return false;
  // Wine 8 says it made the link and makes nothing.
  DWORD attributi = GetFileAttributesW(n.c_str());
  return attributi != INVALID_FILE_ATTRIBUTES && (attributi & FILE_ATTRIBUTE_REPARSE_POINT);
#else
  (void)cartella;
  return symlink(destinazione, nome) == 0;
#endif
}

/// Links are followed, whether or not the listing gives types: to a file,
/// a candidate; to a folder or to nothing, none.  On Windows a link is a
/// reparse point, followed by an open; where links cannot be made there
/// (no privilege), the case is skipped.
TEST_F(Completa, ILinkSiSeguono) {
  crea({"vero.txt", "cartella/"});
  if (!collega("vero.txt", "altro.txt", false) ||
      !collega("cartella", "alla cartella.txt", true) ||
      !collega("manca.txt", "anche rotto.txt", false))
    GTEST_SKIP() << "this system makes no links here";
  for (bool sconosciuto : {false, true}) {
    SCOPED_TRACE(sconosciuto ? "no type listed" : "the listed types");
    guasti.tiposconosciuto = sconosciuto;
    Completamento r = completata("a");
    guasti = {};
    EXPECT_EQ(r.testo, "altro");
    EXPECT_EQ(r.nomi, std::vector<std::string>{"altro"});
  }
}

#ifndef _WIN32
/// A pipe named as a data file is listed as one and never a candidate,
/// nor is it opened: a look at it would hang on a pipe without a writer.
TEST_F(Completa, MaiUnaPipe) {
  crea({"tubo.txt"});
  ASSERT_EQ(mkfifo("tubo2.txt", 0600), 0);
  for (bool sconosciuto : {false, true}) {
    SCOPED_TRACE(sconosciuto ? "no type listed" : "the listed types");
    guasti.tiposconosciuto = sconosciuto;
    Completamento r = completata("t");
    guasti = {};
    EXPECT_EQ(r.nomi, std::vector<std::string>{"tubo"});
  }
}
#endif

#ifdef _WIN32
/// The type of an entry from the attributes and reparse tag of Windows'
/// search: only a link or a mount point is opened to be told, so that no
/// other reparse point (a cloud file's placeholder, a deduplicated file) is.
TEST(TipoDaAttributi, SoloLinkEMontaggiSiAprono) {
  struct Caso {
    const char* nome;
    unsigned long attributi, etichetta;
    TipoVoce tipo;
  };
  const unsigned long kPunto = FILE_ATTRIBUTE_REPARSE_POINT;
  const unsigned long kRichiamo = 0x00400000;  // FILE_ATTRIBUTE_RECALL_ON_DATA_ACCESS
  for (const Caso& c : {
           Caso{"file", FILE_ATTRIBUTE_ARCHIVE, 0, TipoVoce::regolare},
           Caso{"file whose reserved field holds anything", FILE_ATTRIBUTE_NORMAL,
                IO_REPARSE_TAG_SYMLINK, TipoVoce::regolare},
           Caso{"folder", FILE_ATTRIBUTE_DIRECTORY, 0, TipoVoce::altro},
           Caso{"link", FILE_ATTRIBUTE_ARCHIVE | kPunto, IO_REPARSE_TAG_SYMLINK,
                TipoVoce::dacontrollare},
           Caso{"folder link", FILE_ATTRIBUTE_DIRECTORY | kPunto, IO_REPARSE_TAG_SYMLINK,
                TipoVoce::dacontrollare},
           Caso{"mount point", FILE_ATTRIBUTE_DIRECTORY | kPunto, IO_REPARSE_TAG_MOUNT_POINT,
                TipoVoce::dacontrollare},
           Caso{"cloud placeholder", FILE_ATTRIBUTE_ARCHIVE | kPunto | kRichiamo,
                0x9000001AUL, TipoVoce::regolare},
           Caso{"cloud folder", FILE_ATTRIBUTE_DIRECTORY | kPunto, 0x9000701AUL, TipoVoce::altro},
           Caso{"deduplicated file", FILE_ATTRIBUTE_ARCHIVE | kPunto, 0x80000013UL,
                TipoVoce::regolare}}) {
    EXPECT_EQ(tipodaattributi(c.attributi, c.etichetta), c.tipo) << c.nome;
  }
}
#endif

#ifdef _WIN32
// A file named like a device, made through the long form that lets it be
// made, is never one to complete to: the name would open the device.
TEST_F(Completa, MaiUnNomeDiDispositivo) {
  crea({"console.txt"});
  fs::path lungo = L"\\\\?\\" + fs::absolute("con.txt").wstring();
  std::error_code e;
  fs::copy_file("console.txt", lungo, e);
  if (e || !fs::exists(lungo)) GTEST_SKIP() << "this system makes no file named con.txt";
  Completamento r = completata("con");
  EXPECT_EQ(r.testo, "console");
  EXPECT_EQ(r.nomi, std::vector<std::string>{"console"});
}
#endif

#ifdef _WIN32
/// Where long paths are off, a folder search takes no plain path of
/// MAX_PATH units or more: a folder whose full path is 258 or 259 units
/// long, which the search's "\\*" takes to 260 or 261, is still searched,
/// typed as a path from the current folder or as a whole one.
TEST_F(Completa, FolderAtTheMaxPathEdge) {
  const std::wstring qui = fs::current_path().wstring();
  for (std::size_t lunghezza : {257u, 258u, 259u, 260u}) {
    SCOPED_TRACE(lunghezza);
    if (lunghezza < qui.size() + 2 || lunghezza - qui.size() - 1 > 255)
      GTEST_SKIP() << "the scratch folder's path is " << qui.size() << " units long";
    // One folder inside the scratch one, its name as long as needed.
    std::string nome(lunghezza - qui.size() - 1, static_cast<char>('a' + lunghezza % 26));
    fs::create_directory(L"\\\\?\\" + qui + L"\\" + fs::u8path(nome).wstring());
    ASSERT_TRUE(creafilevuoto((nome + "\\mario.txt").c_str()));
    std::string intero = fs::path(qui).u8string() + "\\" + nome;
    for (const std::string& cartella : {nome, intero}) {
      guasti.percorsicorti = true;
      Completamento r = completata(cartella + "\\ma", true, 1000);
      guasti = {};
      EXPECT_EQ(r.testo, cartella + "\\mario") << cartella;
    }
  }
}
#endif

TEST_F(Completa, UnNulNonNominaNiente) {
  crea({"a.txt"});
  Completamento r = completata(std::string("\0", 1));
  EXPECT_EQ(r.testo, std::string("\0", 1));
  EXPECT_TRUE(r.nomi.empty());
}

TEST_F(Completa, TuttiICandidatiOltreIlCentesimo) {
  Voci voci;
  for (int i = 0; i < 150; ++i) voci.push_back("n" + std::to_string(1000 + i) + ".txt");
  crea(voci);
  Completamento r = completata("n");
  EXPECT_EQ(r.testo, "n1");
  ASSERT_EQ(r.nomi.size(), 150u);
  EXPECT_EQ(r.nomi.front(), "n1000");
  EXPECT_EQ(r.nomi.back(), "n1149");
}

struct CasoElenco {
  const char* nome;
  std::vector<std::string> nomi;
  std::size_t larghezza;
  std::string elenco;
};

class Elenco : public testing::TestWithParam<CasoElenco> {};

TEST_P(Elenco, SottoLaRiga) {
  EXPECT_EQ(elencocandidati(GetParam().nomi, GetParam().larghezza), GetParam().elenco);
}

INSTANTIATE_TEST_SUITE_P(
    Completamento, Elenco,
    testing::Values(
        CasoElenco{"Ottanta", {"anna", "bruno", "carla", "dario"}, 80,
                   "anna   bruno  carla  dario\n"},
        // 3 names of 5 columns and 2 spaces take 19: the last column stays free.
        CasoElenco{"Venti", {"anna", "bruno", "carla", "dario"}, 20,
                   "anna   bruno  carla\ndario\n"},
        CasoElenco{"Diciannove", {"anna", "bruno", "carla", "dario"}, 19,
                   "anna   bruno\ncarla  dario\n"},
        CasoElenco{"PiuLargoDelloSchermo", {"abcdefghijklmnopqrstuvwxy", "b"}, 20,
                   "abcdefghijklmnopqrstuvwxy\nb\n"},
        CasoElenco{"LarghezzaIgnota", {"a", "b"}, 0, "a  b\n"},
        CasoElenco{"Nessuno", {}, 80, ""},
        CasoElenco{"ComeTestoDaFuori",
                   {"caf\xe9", "a\x1b[2Jb", "x\xe2\x80\xaey", "\xc3\xa8"}, 80,
                   "caf?    a?[2Jb  x?y     \xc3\xa8\n"},
        CasoElenco{"CaratteriLarghi", {"\xe6\x97\xa5\xe6\x9c\xac", "ab", "c"}, 80,
                   "\xe6\x97\xa5\xe6\x9c\xac  ab    c\n"}),
    [](const testing::TestParamInfo<CasoElenco>& i) { return std::string(i.param.nome); });

/// "..." only when names are left out: not after exactly 100.
TEST(Elenco, TrePuntiSoloOltreICento) {
  for (int quanti : {99, 100, 101}) {
    std::vector<std::string> nomi;
    for (int i = 0; i < quanti; ++i) nomi.push_back("n" + std::to_string(100 + i));
    std::string elenco = elencocandidati(nomi, 80);
    bool trepunti = elenco.size() >= 4 && elenco.compare(elenco.size() - 4, 4, "...\n") == 0;
    EXPECT_EQ(trepunti, quanti > 100) << quanti << " names";
    EXPECT_NE(elenco.find(quanti > 100 ? "n199" : nomi.back()), std::string::npos) << quanti;
  }
}

TEST(Elenco, AlPiuCentoNomiEPoiTrePunti) {
  std::vector<std::string> nomi;
  for (int i = 0; i < 120; ++i) nomi.push_back("n" + std::to_string(100 + i));
  for (std::size_t larghezza : {80u, 20u}) {
    std::string elenco = elencocandidati(nomi, larghezza);
    std::size_t perriga = larghezza == 80 ? 13 : 3;  // 4 columns and 2 between
    std::vector<std::string> righe;
    for (std::size_t i = 0, j; i < elenco.size(); i = j + 1) {
      j = elenco.find('\n', i);
      ASSERT_NE(j, std::string::npos);
      righe.push_back(elenco.substr(i, j - i));
    }
    ASSERT_EQ(righe.size(), (100 + perriga - 1) / perriga + 1) << larghezza;
    EXPECT_EQ(righe.front().substr(0, 10), "n100  n101");
    EXPECT_EQ(righe.front().size(), perriga * 6 - 2);
    EXPECT_NE(elenco.find("n199\n"), std::string::npos);
    EXPECT_EQ(elenco.find("n200"), std::string::npos);
    EXPECT_EQ(righe.back(), "...");
  }
}

}  // namespace
