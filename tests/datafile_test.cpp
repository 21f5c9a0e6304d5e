// Data files: the record line both ways, counting, and what reaches the screen.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "datafile.h"
#include "fake-filesystem.h"
#include "scan.h"
#include "tempdir.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace {

class FileDati : public testing::Test {
 protected:
  /// Opens a file holding `contenuto` for reading.
  Maniglia apri(const std::string& contenuto) {
    dir_.scrivi("dati.txt", contenuto);
    Maniglia file{};
    Attesa a = iniziaattesa();
    EXPECT_TRUE(aprilettura(dir_.file("dati.txt").c_str(), file, a));
    return file;
  }
  int conta(const std::string& contenuto, int limite = INT_MAX) {
    Maniglia file = apri(contenuto);
    int n = contodatifile(file, limite);
    chiudifile(file);
    return n;
  }
  CartellaTemporanea dir_;
};

struct CasoConto {
  std::string contenuto;
  int righe;
};

class Conto : public FileDati, public testing::WithParamInterface<CasoConto> {};

TEST_P(Conto, RigheConAlmenoUnByte) { EXPECT_EQ(conta(GetParam().contenuto), GetParam().righe); }

INSTANTIATE_TEST_SUITE_P(
    Casi, Conto,
    testing::Values(CasoConto{"", 0}, CasoConto{"Mario Rossi 12.50\n", 1},
                    CasoConto{"Mario Rossi 12.50\n\n\n", 1},
                    CasoConto{"Mario Rossi 12.50\n   \n", 2}, CasoConto{"a 1 2\n\nb 3 4\n", 2},
                    CasoConto{"Mario Rossi 12.50", 0}, CasoConto{"\n", 0},
                    CasoConto{"\n\nx\n", 1}, CasoConto{"a\r\nb\r\n", 2},
                    CasoConto{"a\r\n\r\n\r\n", 1}, CasoConto{"\r\n", 0},
                    CasoConto{"\r\r\n", 1}, CasoConto{"\ra\n", 1}, CasoConto{"\n\r\n", 0},
                    CasoConto{"a\rb\r", 0},
                    // A UTF-8 byte-order mark at the very start is no part of
                    // a line; UTF-16 text is no text of ours.
                    CasoConto{"\xef\xbb\xbf", 0}, CasoConto{"\xef\xbb\xbf\n", 0},
                    CasoConto{"\xef\xbb\xbf\r\n\n", 0}, CasoConto{"\xef\xbb\xbf" "a\n", 1},
                    CasoConto{"\xef\xbb\n", 1}, CasoConto{"a\n\xef\xbb\xbf\n", 2},
                    CasoConto{std::string("\xff\xfe" "a\0\n\0", 6), -1},
                    CasoConto{std::string("\xfe\xff\0a\0\n", 6), -1},
                    CasoConto{"\xff\xfe", -1},
                    // NULs hold no line end.
                    CasoConto{"a b 1\n" + std::string(4, '\0'), 1},
                    CasoConto{"a b 1" + std::string(4, '\0'), 0},
                    CasoConto{std::string(8, '\0'), 0}));

/// The counting rule, a byte at a time, for comparison.
std::uint64_t riferimento(const std::string& s) {
  std::uint64_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char p1 = i >= 1 ? s[i - 1] : '\n';
    char p2 = i >= 2 ? s[i - 2] : '\n';
    n += s[i] == '\n' && p1 != '\n' && !(p1 == '\r' && p2 == '\n');
  }
  return n;
}

TEST_F(FileDati, ContoDiBlocchiComeUnByteAllaVolta) {
  std::mt19937 caso(7);
  const char alfabeto[] = {'\n', '\r', 'a', '\n', ' '};
  for (std::size_t lunghezza : {std::size_t{1}, std::size_t{17}, std::size_t{4111},
                                kBlocco - 1, kBlocco, kBlocco + 1, 3 * kBlocco + 5}) {
    std::string s(lunghezza, 'a');
    for (char& c : s) c = alfabeto[caso() % sizeof alfabeto];
    EXPECT_EQ(conta(s), static_cast<int>(riferimento(s))) << lunghezza;
    std::string prima = "\n\n" + s;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(prima.data()) + 2;
    for (Via v : {Via::semplice, Via::sse2, Via::avx2, Via::neon}) {
      if (!viadisponibile(v)) continue;
      EXPECT_EQ(contafinerighe(p, s.size(), v), riferimento(s)) << lunghezza;
    }
  }
}

TEST_F(FileDati, ContoFinoAlLimite) {
  EXPECT_EQ(conta("a\nb\nc\n", 1), 1);
  EXPECT_EQ(conta("\n\n\n", 1), 0);
}

struct CasoRecord {
  dipendente d;
  std::string riga;
};

class Record : public FileDati, public testing::WithParamInterface<CasoRecord> {};

TEST_P(Record, SiScriveESiRilegge) {
  const CasoRecord& c = GetParam();
  // The table's lines end in "\n"; each platform writes its own line end.
  const std::string scritta = c.riga.substr(0, c.riga.size() - 1) + kFineRiga;
  char riga[128];
  ASSERT_EQ(formattarecord(riga, sizeof riga, c.d), scritta.size());
  EXPECT_EQ(std::string(riga), scritta);

  Maniglia file = apri(c.riga + c.riga);
  Lettore l;
  avvialettore(l, file);
  for (int volta = 0; volta < 2; ++volta) {
    dipendente letto;
    ASSERT_TRUE(leggirecord(l, letto));
    EXPECT_STREQ(letto.nome, c.d.nome);
    EXPECT_STREQ(letto.cognome, c.d.cognome);
    char a[64], b[64];
    snprintf(a, sizeof a, "%.2f", static_cast<double>(letto.stipendio));
    snprintf(b, sizeof b, "%.2f", static_cast<double>(c.d.stipendio));
    EXPECT_STREQ(a, b);
  }
  EXPECT_TRUE(solospazio(l));
  chiudifile(file);
}

INSTANTIATE_TEST_SUITE_P(
    Righe, Record,
    testing::Values(
        CasoRecord{{"Anna", "De_Luca", 12.5f}, "Anna De_Luca 12.50\n"},
        CasoRecord{{"D'Angelo", "Rossi", 100.0f}, "D'Angelo Rossi 100.00\n"},
        CasoRecord{{"Abcdefghijklmno", "Pqrstuvwxyzabcd", 1.2f},
                   "Abcdefghijklmno Pqrstuvwxyzabcd 1.20\n"},
        CasoRecord{{"Mario", "Bianchi", 0.0f}, "Mario Bianchi 0.00\n"},
        CasoRecord{{"Ugo", "Neri", 12345678.9f}, "Ugo Neri 12345679.00\n"},
        CasoRecord{{"Ugo", "Neri", 9999999999999999999.0f}, "Ugo Neri 9999999980506447872.00\n"}));

/// `n` NUL bytes.
std::string nul(std::size_t n) { return std::string(n, '\0'); }

struct CasoStraniero {
  const char* nome;
  std::string contenuto;
  int leggibili;  // records read before the first that is not, or the end
  bool poiIlleggibile;
};

class Straniero : public FileDati, public testing::WithParamInterface<CasoStraniero> {};

TEST_P(Straniero, SiLeggeFinDoveSiPuo) {
  const CasoStraniero& c = GetParam();
  Maniglia file = apri(c.contenuto);
  Lettore l;
  avvialettore(l, file);
  dipendente d;
  int letti = 0;
  bool illeggibile = false;
  while (!solospazio(l) && !illeggibile) {
    illeggibile = !leggirecord(l, d);
    letti += !illeggibile;
  }
  EXPECT_EQ(letti, c.leggibili);
  EXPECT_EQ(illeggibile, c.poiIlleggibile);
  chiudifile(file);
}

INSTANTIATE_TEST_SUITE_P(
    File, Straniero,
    testing::Values(
        CasoStraniero{"SpaziVari", "a b 1\n\n \t c\td\v2\f\r\n", 2, false},
        CasoStraniero{"SuPiuRighe", "a\nb\n3\n", 1, false},
        CasoStraniero{"Esponente", "a b 1e3 c d -2.5 e f 0x10\n", 3, false},
        CasoStraniero{"NomeTroppoLungo", "a b 1\nabcdefghijklmnop b 1\n", 1, true},
        CasoStraniero{"DueCampi", "a b\n", 0, true},
        CasoStraniero{"NonNumero", "a b 12abc\n", 0, true},
        CasoStraniero{"EsponenteMonco", "a b 1e\n", 0, true},
        CasoStraniero{"Punto", "a b .\n", 0, true},
        CasoStraniero{"Nul", std::string("a\0b c 1\n", 8), 0, true},
        CasoStraniero{"StipendioLunghissimo", "a b " + std::string(100000, '1') + "\n", 0, true},
        // Exports pad numbers with zeros: 4096 bytes still read.
        CasoStraniero{"Stipendio4096Byte", "a b " + std::string(4095, '0') + "1\n", 1, false},
        CasoStraniero{"Stipendio4097Byte", "a b " + std::string(4096, '0') + "1\n", 0, true},
        // Infinities and NaNs print differently from one C library to the
        // next, so they are not salaries; a value too small for a float is.
        CasoStraniero{"Infinito", "a b 1 c d inf\n", 1, true},
        CasoStraniero{"NaNNegativo", "a b -nan\n", 0, true},
        CasoStraniero{"TraboccaInInfinito", "a b 1e39\n", 0, true},
        CasoStraniero{"SottoflussoENumero", "a b 1e-50\n", 1, false},
        // A UTF-8 byte-order mark at the start takes nothing of the first
        // name's 15 bytes, and a file of the mark alone holds no record.
        CasoStraniero{"MarcaUtf8EQuindiciLettere", "\xef\xbb\xbf" "Abcdefghijklmno Rossi 1\n", 1,
                      false},
        CasoStraniero{"SoloMarcaUtf8", "\xef\xbb\xbf", 0, false},
        CasoStraniero{"MarcaUtf8ERigheVuote", "\xef\xbb\xbf\r\n \r\n", 0, false},
        // NULs up to the end are where the file ends (a power loss can
        // leave a record's place so): a field cut by them ends there.  A
        // NUL followed by anything else is data, and unreadable.
        CasoStraniero{"NulInFondoDopoFineRiga", "a b 1\n" + nul(5), 1, false},
        CasoStraniero{"NulInFondoSenzaFineRiga", "a b 1" + nul(5), 1, false},
        CasoStraniero{"NulInFondoDopoRitorno", "a b 1\r" + nul(1), 1, false},
        CasoStraniero{"SoloNul", nul(10), 0, false},
        CasoStraniero{"NulInFondoPerPiuBlocchi", "a b 1\n" + nul(2 * kBlocco + 7), 1, false},
        CasoStraniero{"NulInFondoDopoUnNome", "a b 1\nc" + nul(3), 1, true},
        CasoStraniero{"NulPoiUnRecord", "a b 1\n" + nul(3) + "c d 2\n", 1, true},
        CasoStraniero{"NulPoiUnaFineRiga", "a b 1\n" + nul(3) + "\n", 1, true},
        CasoStraniero{"NulPerPiuBlocchiPoiAltro", "a b 1\n" + nul(2 * kBlocco) + "x", 1, true},
        CasoStraniero{"NulFinoAlBordoPoiAltro", "a b 1\n" + nul(kBlocco - 6) + "c d 2\n", 1,
                      true}),
    [](const testing::TestParamInfo<CasoStraniero>& i) { return std::string(i.param.nome); });

/// The first name after a UTF-8 byte-order mark is the name alone.
TEST_F(FileDati, LaMarcaUtf8NonENelPrimoNome) {
  Maniglia file = apri("\xef\xbb\xbf" "Abcdefghijklm Rossi 1.00\r\nUgo Neri 3.00\r\n");
  Lettore l;
  avvialettore(l, file);
  dipendente d;
  ASSERT_TRUE(leggirecord(l, d));
  EXPECT_STREQ(d.nome, "Abcdefghijklm");
  ASSERT_TRUE(leggirecord(l, d));
  EXPECT_STREQ(d.nome, "Ugo");
  EXPECT_TRUE(solospazio(l));
  chiudifile(file);
}

/// A network or FUSE file system may give the first bytes of a file in
/// reads shorter than a byte-order mark: the mark is seen all the same, by
/// the count, the listing's look for its first record line and the reader.
TEST_F(FileDati, UnaMarcaDivisaTraLeLettureSiVedeComunque) {
  struct CasoMarca {
    std::string contenuto;
    int righe;
    const char* primonome;  // nullptr: no record reads
  };
  const CasoMarca casi[] = {
      {"\xef\xbb\xbf" "Abcdefghijklmno Rossi 1\n", 1, "Abcdefghijklmno"},
      {"\xef\xbb\xbf\n\n", 0, nullptr},
      {std::string("\xff\xfe" "a\0\n\0", 6), -1, nullptr}};
  for (std::size_t massimo : {1, 2}) {
    for (const CasoMarca& c : casi) {
      SCOPED_TRACE(testing::Message() << massimo << " byte a read, " << c.righe);
      guasti.letturamassima = massimo;
      EXPECT_EQ(conta(c.contenuto), c.righe);
      Maniglia file = apri(c.contenuto);
      Lettore l;
      EXPECT_EQ(cercaprimariga(l, file), c.righe);
      chiudifile(file);
      file = apri(c.contenuto);
      avvialettore(l, file);
      dipendente d;
      bool letto = leggirecord(l, d);
      EXPECT_EQ(letto, c.primonome != nullptr);
      if (letto && c.primonome != nullptr) {
        EXPECT_STREQ(d.nome, c.primonome);
      }
      chiudifile(file);
      guasti = {};
    }
  }
}

/// A record after a long run of blank lines, and a long run of spaces after
/// the last record, across many blocks.
TEST_F(FileDati, LunghiSpaziTraIRecord) {
  Maniglia file = apri(std::string(3 * kBlocco + 7, '\n') + "a b 1" + std::string(2 * kBlocco, ' '));
  Lettore l;
  avvialettore(l, file);
  dipendente d;
  EXPECT_FALSE(solospazio(l));
  ASSERT_TRUE(leggirecord(l, d));
  EXPECT_STREQ(d.nome, "a");
  EXPECT_TRUE(solospazio(l));
  chiudifile(file);
}

// ---- where the listing starts reading ----

/// The records a listing reads from where `l` stands, as "nome cognome",
/// up to where only white space is left; "!" for one that does not read.
std::vector<std::string> recorddi(Lettore& l) {
  std::vector<std::string> letti;
  dipendente d;
  while (!solospazio(l)) {
    if (!leggirecord(l, d)) {
      letti.push_back("!");
      break;
    }
    letti.push_back(std::string(d.nome) + " " + d.cognome);
  }
  return letti;
}

class PrimaRiga : public FileDati {
 protected:
  /// Looks for the first record line of a file holding `contenuto`, checks
  /// the answer against the count and what is read from there against
  /// reading the whole file, and returns the answer.
  int cerca(const std::string& contenuto, std::vector<std::string>* letti = nullptr) {
    const int conto = conta(contenuto, 1);
    Maniglia file = apri(contenuto);
    Lettore l;
    const int trovata = cercaprimariga(l, file);
    std::vector<std::string> dalla = trovata == 1 ? recorddi(l) : std::vector<std::string>{};
    chiudifile(file);
    file = apri(contenuto);
    avvialettore(l, file);
    std::vector<std::string> dallinizio = recorddi(l);
    chiudifile(file);
    EXPECT_EQ(trovata, conto);
    if (trovata == 1) {
      EXPECT_EQ(dalla, dallinizio);
    }
    if (letti != nullptr) *letti = dalla;
    return trovata;
  }
};

struct CasoPrimaRiga {
  CasoPrimaRiga(const char* n, std::string c, int t, std::vector<std::string> l)
      : nome(n), contenuto(std::make_shared<const std::string>(std::move(c))), trovata(t),
        letti(std::move(l)) {}
  const char* nome;
  /// Shared, not copied: the table holds files of several blocks, and
  /// GoogleTest copies each case many times in every test process it starts
  /// (under an emulator that was most of each process's start).
  std::shared_ptr<const std::string> contenuto;
  int trovata;
  std::vector<std::string> letti;
};

class PrimaRigaCasi : public PrimaRiga, public testing::WithParamInterface<CasoPrimaRiga> {};

TEST_P(PrimaRigaCasi, DoveIlContoLaTrova) {
  const CasoPrimaRiga& c = GetParam();
  std::vector<std::string> letti;
  EXPECT_EQ(cerca(*c.contenuto, &letti), c.trovata);
  EXPECT_EQ(letti, c.letti);
}

const std::string kMario = "Mario Rossi 1.00\n";
const std::string kAnna = "Anna Neri 2.00\n";

std::string righevuote(std::size_t n) { return std::string(n, '\n'); }

std::string ripetuto(const std::string& pezzo, std::size_t volte) {
  std::string s;
  for (std::size_t i = 0; i < volte; ++i) s += pezzo;
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    File, PrimaRigaCasi,
    testing::Values(
        CasoPrimaRiga{"Vuoto", "", 0, {}},
        CasoPrimaRiga{"SoloFineRiga", "\n\n\r\n\n", 0, {}},
        CasoPrimaRiga{"RecordSenzaFineRiga", "\n\na b 1", 0, {}},
        CasoPrimaRiga{"DopoRigheVuote", "\n\r\n\n" + kMario + kAnna, 1,
                      {"Mario Rossi", "Anna Neri"}},
        CasoPrimaRiga{"RigaDiSpazi", "\n   \n" + kMario, 1, {"Mario Rossi"}},
        CasoPrimaRiga{"SoloSpazi", "\n   \n\n", 1, {}},
        CasoPrimaRiga{"RitornoSolo", "\n\r\r\n" + kMario, 1, {"Mario Rossi"}},
        CasoPrimaRiga{"RitornoSoloInFondo", "\n\n\r", 0, {}},
        CasoPrimaRiga{"NonUnRecord", "\n\nabcdefghijklmnop b 1\n", 1, {"!"}},
        // The record line in the block after the line ends, or across its edge.
        CasoPrimaRiga{"DopoUnBlocco", righevuote(kBlocco) + kMario, 1, {"Mario Rossi"}},
        CasoPrimaRiga{"SulBordo", righevuote(kBlocco - 5) + kMario + kAnna, 1,
                      {"Mario Rossi", "Anna Neri"}},
        CasoPrimaRiga{"PrimaDelBordoEPoiOltre", righevuote(kBlocco - 30) + kMario + kAnna, 1,
                      {"Mario Rossi", "Anna Neri"}},
        CasoPrimaRiga{"CrlfSulBordo", righevuote(kBlocco - 1) + "\r\n" + kMario, 1,
                      {"Mario Rossi"}},
        CasoPrimaRiga{"RitornoSoloSulBordo", righevuote(kBlocco - 1) + "\r" + kMario, 1,
                      {"Mario Rossi"}},
        CasoPrimaRiga{"RitornoSoloSulBordoPoiCrlf", righevuote(kBlocco - 1) + "\r\r\n" + kMario, 1,
                      {"Mario Rossi"}},
        CasoPrimaRiga{"RitornoSoloInFondoAlBlocco", righevuote(kBlocco - 1) + "\r", 0, {}},
        // The line of that lone "\r" is a record line, though only line
        // ends follow: the listing says it cannot be read.
        CasoPrimaRiga{"RitornoSoloSulBordoESoloCrlf", righevuote(kBlocco - 1) + "\r\r\n\r\n", 1,
                      {}},
        // NULs up to the end are no line.
        CasoPrimaRiga{"NulInFondo", "\n\n" + kMario + nul(20), 1, {"Mario Rossi"}},
        CasoPrimaRiga{"SoloRigheVuoteENul", "\n\r\n" + nul(20), 0, {}},
        CasoPrimaRiga{"NulPoiUnRecord", "\n" + nul(2) + kMario, 1, {"!"}},
        CasoPrimaRiga{"CrlfPerDueBlocchi",
                      [] {
                        std::string s;
                        for (std::size_t i = 0; i < kBlocco; ++i) s += "\r\n";
                        return s + "Mario Rossi 1.00\r\nAnna Neri 2.00";
                      }(),
                      1, {"Mario Rossi", "Anna Neri"}},
        // Runs of "\r\n" whose "\r" ends the first block: with its "\n" in
        // the next, or alone before the record.
        CasoPrimaRiga{"CrlfRunAcrossTheBlockEdge",
                      "\n" + ripetuto("\r\n", kBlocco / 2 + 3) + kMario, 1, {"Mario Rossi"}},
        CasoPrimaRiga{"CrlfRunThenALoneReturnOnTheEdge",
                      "\n" + ripetuto("\r\n", kBlocco / 2 - 1) + "\r" + kMario, 1,
                      {"Mario Rossi"}},
        // A first line longer than a block: its first record is read while
        // its end is looked for, wherever its fields lie.
        CasoPrimaRiga{"PrimaRigaLunga",
                      "\n\nMario Rossi 1.00" + std::string(3 * kBlocco, ' ') + "\n" + kAnna, 1,
                      {"Mario Rossi", "Anna Neri"}},
        CasoPrimaRiga{"PrimaRigaLungaSenzaFine", "Mario Rossi 1.00" + std::string(2 * kBlocco, ' '),
                      0, {}},
        CasoPrimaRiga{"SpaziPrimaDelRecord", std::string(3 * kBlocco + 7, ' ') + kMario + kAnna, 1,
                      {"Mario Rossi", "Anna Neri"}},
        CasoPrimaRiga{"SpaziPrimaDelRecordSenzaFine", "\n" + std::string(2 * kBlocco, '\t') + "a b 1",
                      0, {}},
        CasoPrimaRiga{"CampiLontani",
                      "Mario" + std::string(2 * kBlocco, ' ') + "Rossi" +
                          std::string(2 * kBlocco + 3, '\t') + "1.00\n" + kAnna,
                      1, {"Mario Rossi", "Anna Neri"}},
        // The line's end only after the first record's.
        CasoPrimaRiga{"RecordSuPiuRighe",
                      "Mario" + std::string(2 * kBlocco, ' ') + "\nRossi\n1.00\n" + kAnna, 1,
                      {"Mario Rossi", "Anna Neri"}},
        // Another record before the line's end: reading comes back to it.
        CasoPrimaRiga{"DueRecordSullaRigaLunga",
                      "Mario Rossi 1.00 Anna Neri 2.00" + std::string(2 * kBlocco, ' ') + "\n" +
                          "Luca Bo 3\n",
                      1, {"Mario Rossi", "Anna Neri", "Luca Bo"}},
        CasoPrimaRiga{"DueRecordSullaRigaLungaSenzaFine",
                      "Mario Rossi 1.00 Anna" + std::string(2 * kBlocco, ' ') + "Neri 2", 0, {}},
        CasoPrimaRiga{"NonUnRecordSullaRigaLunga",
                      "abcdefghijklmnop b 1" + std::string(2 * kBlocco, ' ') + "\n" + kAnna, 1,
                      {"!"}},
        CasoPrimaRiga{"NonUnRecordSullaRigaLungaSenzaFine",
                      "a b" + std::string(2 * kBlocco, ' ') + "zz", 0, {}}),
    [](const testing::TestParamInfo<CasoPrimaRiga>& i) { return std::string(i.param.nome); });

/// Line ends up to around block edges, then records, blank lines, spaces
/// and words at random: the first record line found where the count finds
/// it, and the same records read from there as from the start.
TEST_F(PrimaRiga, ComeIlContoSuFileACaso) {
  std::mt19937 caso(2025);
  const char* const pezzi[] = {"\n", "\r\n", "\r", " ", "\t", "Mario Rossi 1.00\n", "Anna",
                               "Neri 2", "\r\r\n", "x\n", "\n\n\n", "  \n"};
  for (int volta = 0; volta < 40; ++volta) {
    std::size_t fine = (1 + caso() % 2) * kBlocco - 40 + caso() % 80;
    std::string s;
    while (s.size() < fine) s += caso() % 3 == 0 ? "\r\n" : "\n";
    s.resize(fine);
    for (int k = caso() % 12; k > 0; --k) s += pezzi[caso() % (sizeof pezzi / sizeof pezzi[0])];
    SCOPED_TRACE(volta);
    cerca(s);
  }
}

/// A NUL in a first line one, two or three blocks long, on each edge of the
/// blocks it spans, before the line's end and after it: a NUL that other
/// bytes follow is data, which makes the line a record line that cannot be
/// read when a line end comes after it, wherever that end lies; a run of
/// NULs that reaches the file's end is where the file ends.
TEST_F(PrimaRiga, UnNulNellaPrimaRigaLunga) {
  const std::string record = "Mario Rossi 1.00";
  const std::vector<std::string> illeggibile = {"Mario Rossi", "!"};
  for (std::size_t blocchi : {1, 2, 3}) {
    // The line ends inside its last block; a block of spaces and a record follow.
    const std::size_t fine = blocchi * kBlocco - 20;
    const std::string s = record + std::string(fine - record.size(), ' ') + "\n" +
                          std::string(kBlocco, ' ') + kAnna;
    std::string senzafine = s;  // the same bytes with no line end anywhere
    senzafine[fine] = ' ';
    senzafine.pop_back();
    std::vector<std::size_t> posti = {record.size() + 1, fine - 1, fine + 1};
    for (std::size_t k = 1; k <= blocchi + 1; ++k)
      for (std::size_t p = k * kBlocco - 2; p <= k * kBlocco + 1; ++p) posti.push_back(p);
    for (std::size_t p : posti) {
      for (std::size_t lunghezza : {1, 4}) {  // one NUL, or a run over the edge
        if ((p <= fine && fine < p + lunghezza) || p + lunghezza > s.size() - kAnna.size())
          continue;
        const bool prima = p < fine;
        SCOPED_TRACE(testing::Message() << blocchi << " blocks, " << lunghezza << " NULs at "
                                        << p << ", the line's end at " << fine);
        std::string dati = s;
        dati.replace(p, lunghezza, nul(lunghezza));
        std::vector<std::string> letti;
        EXPECT_EQ(cerca(dati, &letti), 1);
        EXPECT_EQ(letti, illeggibile);
        EXPECT_EQ(cerca(s.substr(0, p) + nul(lunghezza), &letti), prima ? 0 : 1);
        EXPECT_EQ(letti, prima ? std::vector<std::string>{} : std::vector<std::string>{"Mario Rossi"});
        if (prima) {
          dati = senzafine;
          dati.replace(p, lunghezza, nul(lunghezza));
          EXPECT_EQ(cerca(dati), 0);
        }
      }
    }
    // In the first field, which starts past the first block: on an edge,
    // and inside a block.
    for (std::size_t dove : {blocchi * kBlocco - 2, blocchi * kBlocco + 100}) {
      SCOPED_TRACE(testing::Message() << "a NUL in the first field, at " << dove + 2);
      std::vector<std::string> letti;
      const std::string campo = std::string(dove, ' ') + std::string("Ma\0rio", 6) +
                                " Rossi 1.00" + std::string(kBlocco, ' ');
      EXPECT_EQ(cerca(campo + "\n" + kAnna, &letti), 1);
      EXPECT_EQ(letti, std::vector<std::string>{"!"});
      EXPECT_EQ(cerca(campo + "Anna"), 0);
    }
  }
}

TEST_F(FileDati, NomeDelFile) {
  char nomefile[kNomeFile];
  componinomefile(nomefile, "dati");
  EXPECT_STREQ(nomefile, "dati.txt");
  componinomefile(nomefile, "dati.txt");
  EXPECT_STREQ(nomefile, "dati.txt.txt");
  componinomefile(nomefile, "abcdefghijklmnopqr");
  EXPECT_STREQ(nomefile, "abcdefghijklmnopqr.txt");
}

#ifndef _WIN32
/// A read of a data file that fails is never taken for its end.
TEST(LettureFallite, IlContoLoDice) {
  CartellaTemporanea dir;
  dir.scrivi("dati.txt", "a b 1\n");
  int file = open(dir.file("dati.txt").c_str(), O_WRONLY);  // reads fail: EBADF
  ASSERT_GE(file, 0);
  EXPECT_EQ(contodatifile(file), -1);
  close(file);
}

/// The bytes `dati`, then a failed read: the controlling end of a
/// pseudo-terminal whose other end has closed gives what was written, then
/// EIO.
int datipoierrore(const std::string& dati) {
  int padrone = posix_openpt(O_RDWR | O_NOCTTY);
  if (padrone < 0 || grantpt(padrone) != 0 || unlockpt(padrone) != 0) return -1;
  int altro = open(ptsname(padrone), O_RDWR | O_NOCTTY);
  struct termios t;
  tcgetattr(altro, &t);
  cfmakeraw(&t);  // the bytes as written, "\n" not turned into "\r\n"
  tcsetattr(altro, TCSANOW, &t);
  if (write(altro, dati.data(), dati.size()) != static_cast<ssize_t>(dati.size())) return -1;
  close(altro);
  return padrone;
}

struct CasoErrore {
  const char* nome;
  std::string dati;
  bool recordletto;
};

class LetturaInterrotta : public testing::TestWithParam<CasoErrore> {};

TEST_P(LetturaInterrotta, NonSembraLaFine) {
  int file = datipoierrore(GetParam().dati);
  ASSERT_GE(file, 0);
  Lettore l;
  avvialettore(l, file);
  dipendente d;
  EXPECT_EQ(leggirecord(l, d), GetParam().recordletto);
  EXPECT_FALSE(solospazio(l));  // the look-ahead cannot tell: not the end
  EXPECT_FALSE(leggirecord(l, d));
  close(file);
}

/// While the listing looks for its first record line a failed read is
/// never taken for the end; once found, reading goes on as from the start.
TEST(LettureFallite, LaPrimaRigaNonSiCercaOltre) {
  struct Caso {
    std::string dati;
    int trovata;
  };
  for (const Caso& c : {Caso{"\n\n\n", -1}, Caso{"\n\r\na b", -1}, Caso{"\n\na b 1\n", 1}}) {
    int file = datipoierrore(c.dati);
    ASSERT_GE(file, 0);
    Lettore l;
    EXPECT_EQ(cercaprimariga(l, file), c.trovata) << c.dati;
    if (c.trovata == 1) {
      dipendente d;
      EXPECT_TRUE(leggirecord(l, d));
      EXPECT_FALSE(solospazio(l));
      EXPECT_FALSE(leggirecord(l, d));
    }
    close(file);
  }
}

/// A first line longer than what one read gives (here a socket, whose
/// reads come one packet at a time) is read once, its first record while
/// its end is looked for; only another record before that end is read
/// again, and where the file cannot go back there, it cannot be read.
TEST(LettureFallite, LaPrimaRigaNonSiRilegge) {
  struct Caso {
    std::vector<std::string> pacchetti;
    int trovata;
  };
  for (const Caso& c : {Caso{{"\n\nMario Ro", "ssi 1.00\n"}, 1},
                        Caso{{"\n\nMario Ro", "ssi 1.00 Anna", "\n"}, -1}}) {
    int coppia[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, coppia), 0);
    for (const std::string& p : c.pacchetti)
      ASSERT_EQ(write(coppia[1], p.data(), p.size()), static_cast<ssize_t>(p.size()));
    close(coppia[1]);
    Lettore l;
    EXPECT_EQ(cercaprimariga(l, coppia[0]), c.trovata) << c.pacchetti[1];
    dipendente d;
    if (c.trovata == 1) {
      ASSERT_TRUE(leggirecord(l, d));
      EXPECT_STREQ(d.cognome, "Rossi");
      EXPECT_TRUE(solospazio(l));
    }
    close(coppia[0]);
  }
}

/// A socket from which `dati` reads, then a failed read (ECONNRESET: the
/// other end was closed with data of its own unread), written from a thread
/// of its own however long `dati` is; `scrittore` is joined by the caller.
int datipoierroregrandi(const std::string& dati, std::thread& scrittore) {
  int coppia[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, coppia) != 0) return -1;
  if (write(coppia[0], "x", 1) != 1) return -1;  // left unread at the other end
  scrittore = std::thread([dati, altro = coppia[1]] {
    for (std::size_t fatti = 0; fatti < dati.size();) {
      ssize_t w = write(altro, dati.data() + fatti, dati.size() - fatti);
      if (w <= 0) break;
      fatti += static_cast<std::size_t>(w);
    }
    close(altro);
  });
  return coppia[0];
}

/// A read that fails while a first line longer than a block is read, for
/// its first record or its end: not the end of the file.
TEST(LettureFallite, LaPrimaRigaLungaNonSiCercaOltre) {
  const std::string spazi(2 * kBlocco, ' ');
  struct Caso {
    const char* nome;
    std::string dati;
    int trovata;
  };
  for (const Caso& c : {Caso{"inside the first field", "Mario" + spazi, -1},
                        Caso{"after the spaces before the record", spazi + "Mario Rossi 1.00", -1},
                        Caso{"after another record", "Mario Rossi 1.00 Anna" + spazi, -1},
                        Caso{"after the line's end", "Mario" + spazi + "Rossi 1.00\n", 1}}) {
    std::thread scrittore;
    int file = datipoierroregrandi(c.dati, scrittore);
    ASSERT_GE(file, 0);
    Lettore l;
    EXPECT_EQ(cercaprimariga(l, file), c.trovata) << c.nome;
    if (c.trovata == 1) {
      dipendente d;
      EXPECT_TRUE(leggirecord(l, d)) << c.nome;
      EXPECT_FALSE(solospazio(l)) << c.nome;  // the look-ahead cannot tell: not the end
    }
    scrittore.join();
    close(file);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casi, LetturaInterrotta,
    testing::Values(CasoErrore{"DopoUnRecordIntero", "a b 1\n", true},
                    CasoErrore{"DentroLoStipendio", "a b 1", false},
                    CasoErrore{"TraICampi", "a b", false},
                    // The NULs might be followed by more than NULs.
                    CasoErrore{"NulDopoUnRecord", "a b 1\n" + nul(3), true},
                    CasoErrore{"NulNelloStipendio", "a b 1" + nul(3), false}),
    [](const testing::TestParamInfo<CasoErrore>& i) { return std::string(i.param.nome); });
#endif

}  // namespace
