// The file half of the data files on the platform's own file system:
// creation, emptying, appends and their cut-back, what counts as a data
// file, the lock between writers, and names that are not plain ASCII or not
// short.

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "datafile.h"
#include "fake-filesystem.h"
#include "filesystem-bom.h"
#include "tempdir.h"

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

const char kMancante[] = "<missing>";
const char kCartella[] = "<dir>";

std::string riga(const std::string& campi) { return campi + kFineRiga; }

/// A wait of its own for one call, started as an operation starts one.
Attesa& unattesa() {
  thread_local Attesa a;
  a = iniziaattesa();
  return a;
}

/// The name of a case of a table: its `nome`.
template <typename Caso>
std::string nomecaso(const testing::TestParamInfo<Caso>& i) {
  return i.param.nome;
}

class FileDiPiattaforma : public testing::Test {
 protected:
  void SetUp() override { impostaattesalucchetto(200); }
  void TearDown() override {
    impostaattesalucchetto(10000);
    impostaavvisoattesa(nullptr);
    guasti = {};
  }
  std::string nome(const std::string& n) const { return dir_.file(n); }
  /// Puts `contenuto` at `n`: a file, a directory (kCartella) or nothing
  /// (kMancante).
  void prepara(const std::string& n, const std::string& contenuto) const {
    if (contenuto == kCartella) fs::create_directory(dir_.file(n));
    else if (contenuto != kMancante) dir_.scrivi(n, contenuto);
  }
  /// What is at `n`: its content, kCartella or kMancante.
  std::string stato(const std::string& n) const {
    if (fs::is_directory(dir_.file(n))) return kCartella;
    return dir_.leggi(n);
  }
  CartellaTemporanea dir_;
};

// ---- what a name holds ----

struct CasoPresenza {
  const char* nome;
  std::string prima;
  ::Presenza trovato;
  bool esiste;  // esistefile, and aprilettura succeeds
};

class Presenza : public FileDiPiattaforma, public testing::WithParamInterface<CasoPresenza> {};

TEST_P(Presenza, SoloUnFileRegolareEUnFileDiDati) {
  const CasoPresenza& c = GetParam();
  prepara("dati.txt", c.prima);
  EXPECT_EQ(trovafile(nome("dati.txt").c_str()), c.trovato);
  for (Uso u : {Uso::lettura, Uso::scrittura})
    EXPECT_EQ(esistefile(nome("dati.txt").c_str(), u, unattesa()),
              c.esiste ? Esistenza::leggibile : Esistenza::assente);
  Maniglia file;
  bool aperto = aprilettura(nome("dati.txt").c_str(), file, unattesa());
  EXPECT_EQ(aperto, c.esiste);
  if (aperto) chiudifile(file);
  EXPECT_EQ(stato("dati.txt"), c.prima);
}

INSTANTIATE_TEST_SUITE_P(
    Nomi, Presenza,
    testing::Values(CasoPresenza{"Niente", kMancante, ::Presenza::assente, false},
                    CasoPresenza{"FileVuoto", "", ::Presenza::regolare, true},
                    CasoPresenza{"FilePieno", "Anna Rossi 1.00\n", ::Presenza::regolare, true},
                    CasoPresenza{"Cartella", kCartella, ::Presenza::altro, false}),
    nomecaso<CasoPresenza>);

TEST_F(FileDiPiattaforma, UnaCartellaMancanteNelPercorsoEAssente) {
  EXPECT_EQ(trovafile(nome("manca/dati.txt").c_str()), ::Presenza::assente);
  EXPECT_EQ(esistefile(nome("manca/dati.txt").c_str(), Uso::lettura, unattesa()),
            Esistenza::assente);
}

// ---- creating, emptying, appending ----

enum class Operazione { crea, svuota, appendi };

struct CasoScrittura {
  const char* nome;
  Operazione operazione;
  std::string prima;
  bool riuscita;
  std::string dopo;
};

class Scrittura : public FileDiPiattaforma, public testing::WithParamInterface<CasoScrittura> {};

bool esegui(Operazione o, const std::string& nomefile) {
  const std::string r = riga("Ugo Neri 3.00");
  switch (o) {
    case Operazione::crea: return creafilevuoto(nomefile.c_str());
    case Operazione::svuota: return svuotafile(nomefile.c_str(), unattesa());
    case Operazione::appendi: return appendiriga(nomefile.c_str(), r.data(), r.size(), unattesa());
  }
  return false;
}

TEST_P(Scrittura, RiesceSoloSuUnFileRegolare) {
  const CasoScrittura& c = GetParam();
  prepara("dati.txt", c.prima);
  EXPECT_EQ(esegui(c.operazione, nome("dati.txt")), c.riuscita);
  EXPECT_EQ(stato("dati.txt"), c.dopo);
}

const std::string kUno = "Anna Rossi 1.00\r\n";
/// `n` NUL bytes.
std::string nul(std::size_t n) { return std::string(n, '\0'); }
/// What Windows editors save: "Anna" as UTF-16 in both byte orders, and
/// a UTF-8 byte-order mark alone.
const std::string kUtf16Le("\xff\xfe" "A\0n\0n\0a\0\r\0\n\0", 14);
const std::string kUtf16Be("\xfe\xff" "\0A\0n\0n\0a\0\r\0\n", 14);
const std::string kMarcaUtf8 = "\xef\xbb\xbf";

INSTANTIATE_TEST_SUITE_P(
    Operazioni, Scrittura,
    testing::Values(
        CasoScrittura{"CreaNuovo", Operazione::crea, kMancante, true, ""},
        CasoScrittura{"CreaGiaPresente", Operazione::crea, kUno, false, kUno},
        CasoScrittura{"CreaSuCartella", Operazione::crea, kCartella, false, kCartella},
        CasoScrittura{"SvuotaPieno", Operazione::svuota, kUno + kUno, true, ""},
        CasoScrittura{"SvuotaMancante", Operazione::svuota, kMancante, false, kMancante},
        CasoScrittura{"SvuotaCartella", Operazione::svuota, kCartella, false, kCartella},
        CasoScrittura{"AppendiVuoto", Operazione::appendi, "", true, riga("Ugo Neri 3.00")},
        CasoScrittura{"AppendiInFondo", Operazione::appendi, kUno, true,
                      kUno + riga("Ugo Neri 3.00")},
        CasoScrittura{"AppendiSenzaFineRiga", Operazione::appendi, "x", true,
                      "x" + riga("") + riga("Ugo Neri 3.00")},
        CasoScrittura{"AppendiDopoUnRitorno", Operazione::appendi, "x\r", true,
                      "x\r\n" + riga("Ugo Neri 3.00")},
        CasoScrittura{"AppendiMancanteNonCrea", Operazione::appendi, kMancante, false, kMancante},
        // Text saved as UTF-16 takes no UTF-8 line, whatever said so before.
        CasoScrittura{"AppendiUtf16Le", Operazione::appendi, kUtf16Le, false, kUtf16Le},
        CasoScrittura{"AppendiUtf16Be", Operazione::appendi, kUtf16Be, false, kUtf16Be},
        // A mark alone ends no line: the record goes after a line end.
        CasoScrittura{"AppendiDopoUnaMarcaUtf8", Operazione::appendi, kMarcaUtf8, true,
                      kMarcaUtf8 + riga("") + riga("Ugo Neri 3.00")},
        CasoScrittura{"AppendiCartella", Operazione::appendi, kCartella, false, kCartella},
        // NULs up to the end (what a power loss can leave of a record never
        // confirmed) are cut off first; NULs before other bytes are data.
        CasoScrittura{"AppendiNulDopoFineRiga", Operazione::appendi, kUno + nul(6), true,
                      kUno + riga("Ugo Neri 3.00")},
        CasoScrittura{"AppendiNulSenzaFineRiga", Operazione::appendi, "x" + nul(6), true,
                      "x" + riga("") + riga("Ugo Neri 3.00")},
        CasoScrittura{"AppendiNulDopoUnRitorno", Operazione::appendi, "x\r" + nul(3), true,
                      "x\r\n" + riga("Ugo Neri 3.00")},
        CasoScrittura{"AppendiSoloNul", Operazione::appendi, nul(9), true, riga("Ugo Neri 3.00")},
        CasoScrittura{"AppendiTantiNul", Operazione::appendi, kUno + nul(5000), true,
                      kUno + riga("Ugo Neri 3.00")},
        CasoScrittura{"AppendiNulPoiAltro", Operazione::appendi, kUno + nul(3) + "y", true,
                      kUno + nul(3) + "y" + riga("") + riga("Ugo Neri 3.00")},
        CasoScrittura{"SvuotaNul", Operazione::svuota, kUno + nul(6), true, ""}),
    nomecaso<CasoScrittura>);


TEST_F(FileDiPiattaforma, LaRigaDelRecordFiniscePerLaFineRigaDellaPiattaforma) {
  dir_.scrivi("dati.txt", "");
  dipendente d = {"Anna", "De_Luca", 12.5f};
  ASSERT_TRUE(aggiungirecord(nome("dati.txt").c_str(), d, unattesa()));
  EXPECT_EQ(dir_.leggi("dati.txt"), kWindows ? "Anna De_Luca 12.50\r\n" : "Anna De_Luca 12.50\n");
}

/// How many bytes of an append's line the failing write lets through; when
/// negative, how many it keeps back from the end.
int consentiti = 0;
std::size_t soloconsentiti(std::size_t n) {
  std::size_t k = consentiti >= 0 ? static_cast<std::size_t>(consentiti)
                                  : n - static_cast<std::size_t>(-consentiti);
  return k < n ? k : n;
}

class ScritturaCorta : public FileDiPiattaforma, public testing::WithParamInterface<int> {};

TEST_P(ScritturaCorta, IlFileTornaComEra) {
  for (const std::string& prima : {std::string(), kUno + kUno, std::string("Anna Rossi 1.00")}) {
    dir_.scrivi("dati.txt", prima);
    consentiti = GetParam();
    guasti.scrittura = soloconsentiti;
    const std::string r = riga("Ugo Neri 3.00");
    EXPECT_FALSE(appendiriga(nome("dati.txt").c_str(), r.data(), r.size(), unattesa()));
    EXPECT_EQ(dir_.leggi("dati.txt"), prima);
  }
}

INSTANTIATE_TEST_SUITE_P(Byte, ScritturaCorta, testing::Values(0, 1, 7, -1));

TEST_F(FileDiPiattaforma, LaScritturaInteraSottoIlGuastoRiesce) {
  dir_.scrivi("dati.txt", kUno);
  consentiti = 1000;
  guasti.scrittura = soloconsentiti;
  const std::string r = riga("Ugo Neri 3.00");
  EXPECT_TRUE(appendiriga(nome("dati.txt").c_str(), r.data(), r.size(), unattesa()));
  EXPECT_EQ(dir_.leggi("dati.txt"), kUno + r);
}

/// The calls of an append, each by its number as the fake file system
/// counts it, that fail.
using Numeri = std::vector<int>;

std::function<bool(int)> falliscono(const Numeri& numeri) {
  if (numeri.empty()) return nullptr;
  return [numeri](int n) { return std::find(numeri.begin(), numeri.end(), n) != numeri.end(); };
}

/// A last line without a line end: the append writes one first.
const std::string kSenzaFine = "Anna Rossi 1.00";
/// What an append of Ugo Neri writes after `prima`, which ends with a
/// line end or, after it, NULs.
std::string aggiunta(const std::string& prima) {
  const std::string r = riga("Ugo Neri 3.00");
  return prima == kSenzaFine ? riga("") + r : r;
}

struct CasoGuasto {
  const char* nome;
  std::string prima;
  std::function<std::size_t(std::size_t)> scrittura;  // the write's fault, if any
  Numeri sincronizzazionifallite, taglifalliti;
  bool chiusurafallisce;
  std::string dopo;  // the file afterwards
  int troncamenti, sincronizzazioni;  // asked for in all, failed or not
};

class Guasto : public FileDiPiattaforma, public testing::WithParamInterface<CasoGuasto> {};

/// After a failed append the size found under the lock is back, synced: a
/// run of NULs cut off before the write comes back as zeros.  When a step
/// of that fails too, every other step is still made, and the append says
/// it failed: the file as found wherever a step left can bring it back,
/// never a record cut shorter than it was written.
TEST_P(Guasto, IlFileTornaComEraOLAggiuntaFallisce) {
  const CasoGuasto& c = GetParam();
  dir_.scrivi("dati.txt", c.prima);
  guasti.scrittura = c.scrittura;
  guasti.sincronizzazionefallita = falliscono(c.sincronizzazionifallite);
  guasti.tagliofallito = falliscono(c.taglifalliti);
  guasti.chiusurafallisce = c.chiusurafallisce;
  sincronizzazioni = troncamenti = 0;
  const std::string r = riga("Ugo Neri 3.00");
  EXPECT_FALSE(appendiriga(nome("dati.txt").c_str(), r.data(), r.size(), unattesa()));
  guasti = {};
  EXPECT_EQ(troncamenti, c.troncamenti);
  EXPECT_EQ(sincronizzazioni, c.sincronizzazioni);
  EXPECT_EQ(dir_.leggi("dati.txt"), c.dopo);
}

std::size_t unoinmeno(std::size_t n) { return n - 1; }
std::size_t niente(std::size_t) { return 0; }

/// `prima` followed by all but the last byte of what the append writes.
std::string menouno(const std::string& prima) {
  std::string a = aggiunta(prima);
  return prima + a.substr(0, a.size() - 1);
}

const std::string kNul = kUno + nul(6);  // NULs fewer than a record's bytes
const std::string kNulLungo = kUno + nul(40);

// Without NULs the calls are: the write, its sync (1); the cut-back's cut
// (1) and sync.  With NULs: the NULs' cut (1) and its sync (1), the write,
// its sync (2); the cut-back's cut to where the data end (2), to the size
// found (3), and its sync.
INSTANTIATE_TEST_SUITE_P(
    Casi, Guasto,
    testing::Values(
        CasoGuasto{"ScritturaCorta", kSenzaFine, unoinmeno, {}, {}, false, kSenzaFine, 1, 1},
        CasoGuasto{"SyncFallito", kSenzaFine, nullptr, {1}, {}, false, kSenzaFine, 1, 2},
        CasoGuasto{"ChiusuraFallita", kSenzaFine, nullptr, {}, {}, true, kSenzaFine, 1, 2},
        CasoGuasto{"NulScritturaCorta", kNul, unoinmeno, {}, {}, false, kNul, 3, 2},
        CasoGuasto{"NulNienteScritto", kNul, niente, {}, {}, false, kNul, 3, 2},
        CasoGuasto{"NulSyncFallito", kNul, nullptr, {2}, {}, false, kNul, 3, 3},
        CasoGuasto{"NulChiusuraFallita", kNul, nullptr, {}, {}, true, kNul, 3, 3},
        // The NULs' cut or its sync fails: nothing is written.
        CasoGuasto{"NulIlTaglioFallisce", kNul, nullptr, {}, {1}, false, kNul, 3, 1},
        CasoGuasto{"NulIlSyncDelTaglioFallisce", kNul, nullptr, {1}, {}, false, kNul, 3, 2},
        // A second fault, in the cut-back.  What was written and could not
        // be dropped stays, and the size found comes back only where that
        // cuts none of it.
        CasoGuasto{"ScritturaCortaEIlTaglio", kSenzaFine, unoinmeno, {}, {1}, false,
                   menouno(kSenzaFine), 1, 1},
        CasoGuasto{"SyncEIlTaglio", kSenzaFine, nullptr, {1}, {1}, false,
                   kSenzaFine + aggiunta(kSenzaFine), 1, 2},
        CasoGuasto{"ChiusuraEIlTaglio", kSenzaFine, nullptr, {}, {1}, true,
                   kSenzaFine + aggiunta(kSenzaFine), 1, 2},
        CasoGuasto{"ScritturaCortaEIlSyncDelTaglio", kSenzaFine, unoinmeno, {1}, {}, false,
                   kSenzaFine, 1, 1},
        CasoGuasto{"NulNienteScrittoEIlTaglio", kNul, niente, {}, {2}, false, kNul, 3, 2},
        CasoGuasto{"NulScritturaCortaEIlTaglio", kNul, unoinmeno, {}, {2}, false, menouno(kUno),
                   2, 2},
        CasoGuasto{"NulLungoScritturaCortaEIlTaglio", kNulLungo, unoinmeno, {}, {2}, false,
                   menouno(kUno) + nul(40 - aggiunta(kUno).size() + 1), 3, 2},
        CasoGuasto{"NulScritturaCortaEIlSecondoTaglio", kNul, unoinmeno, {}, {3}, false, kUno, 3,
                   2},
        CasoGuasto{"NulSyncEIlTaglio", kNul, nullptr, {2}, {2}, false, kUno + aggiunta(kUno), 2,
                   3},
        CasoGuasto{"NulChiusuraEIlTaglio", kNul, nullptr, {}, {2}, true, kUno + aggiunta(kUno), 2,
                   3},
        CasoGuasto{"NulIlTaglioEQuelloIndietro", kNul, nullptr, {}, {1, 2}, false, kNul, 3, 1},
        CasoGuasto{"NulOgniTaglioFallisce", kNul, nullptr, {}, {1, 2, 3}, false, kNul, 3, 1},
        CasoGuasto{"NulScritturaCortaEIlSyncDelTaglio", kNul, unoinmeno, {2}, {}, false, kNul, 3,
                   2}),
    nomecaso<CasoGuasto>);

/// The NULs' cut is synced before the record is written: a power loss after
/// the write leaves NULs in the record's place again, which the next add
/// cuts, never a record torn with the NULs gone.  A file without NULs has
/// no cut, and the write comes first.
TEST_F(FileDiPiattaforma, IlTaglioDeiNulESincronizzatoPrimaDellaScrittura) {
  for (const std::string& prima : {kNul, kUno}) {
    dir_.scrivi("dati.txt", prima);
    sincronizzazioni = troncamenti = 0;
    int sincronizzatiprima = -1, tagliprima = -1;
    guasti.scrittura = [&](std::size_t n) {
      sincronizzatiprima = sincronizzazioni;
      tagliprima = troncamenti;
      return n;
    };
    const std::string r = riga("Ugo Neri 3.00");
    EXPECT_TRUE(appendiriga(nome("dati.txt").c_str(), r.data(), r.size(), unattesa()));
    guasti = {};
    const bool nul = prima == kNul;
    EXPECT_EQ(tagliprima, nul ? 1 : 0);
    EXPECT_EQ(sincronizzatiprima, nul ? 1 : 0);
    EXPECT_EQ(sincronizzazioni, nul ? 2 : 1);
    EXPECT_EQ(dir_.leggi("dati.txt"), kUno + r);
  }
}

// ---- calls that fail ----

/// Each call through which a creation, an emptying or an append is made
/// durable or checked: when it fails, so does the operation, and an append
/// leaves the file as it was.
struct CasoChiamata {
  const char* nome;
  Operazione operazione;
  bool Guasti::*guasto;
  std::string prima;
  std::string dopo;
};

class ChiamataFallita : public FileDiPiattaforma,
                        public testing::WithParamInterface<CasoChiamata> {};

TEST_P(ChiamataFallita, LOperazioneFallisce) {
  const CasoChiamata& c = GetParam();
  prepara("dati.txt", c.prima);
  guasti.*c.guasto = true;
  EXPECT_FALSE(esegui(c.operazione, nome("dati.txt")));
  guasti = {};
  EXPECT_EQ(stato("dati.txt"), c.dopo);
}

INSTANTIATE_TEST_SUITE_P(
    Chiamate, ChiamataFallita,
    testing::Values(
        CasoChiamata{"CreaSenzaSync", Operazione::crea, &Guasti::sincronizzazionefallisce,
                     kMancante, ""},
        CasoChiamata{"CreaSenzaSyncDellaCartella", Operazione::crea, &Guasti::cartellafallisce,
                     kMancante, ""},
        CasoChiamata{"CreaChiusuraFallita", Operazione::crea, &Guasti::chiusurafallisce,
                     kMancante, ""},
        CasoChiamata{"SvuotaSenzaSync", Operazione::svuota, &Guasti::sincronizzazionefallisce,
                     kUno, ""},
        CasoChiamata{"SvuotaChiusuraFallita", Operazione::svuota, &Guasti::chiusurafallisce,
                     kUno, ""},
        CasoChiamata{"AppendiChiusuraFallita", Operazione::appendi, &Guasti::chiusurafallisce,
                     kUno, kUno},
        CasoChiamata{"AppendiLetturaFallita", Operazione::appendi, &Guasti::letturafallisce,
                     "Anna Rossi 1.00", "Anna Rossi 1.00"}),
    nomecaso<CasoChiamata>);

/// A folder's listing gives each entry's type where the file system keeps
/// it; where it keeps none (DT_UNKNOWN), every entry is left to a look of
/// its own, so that a data file there is still found.
TEST_F(FileDiPiattaforma, LaCartellaDaIlTipoOLoLasciaVedere) {
  prepara("dati.txt", kUno);
  prepara("sotto", kCartella);
  for (bool sconosciuto : {false, true}) {
    SCOPED_TRACE(sconosciuto ? "no type kept" : "the types kept");
    guasti.tiposconosciuto = sconosciuto;
    std::map<std::string, TipoVoce> voci;
    EXPECT_TRUE(leggicartella((dir_.percorso() + "/").c_str(), InizioVoce{"", 0, false},
                              [&](const char* n, TipoVoce t) { voci[n] = t; }));
    guasti = {};
    ASSERT_EQ(voci.size(), 2u);
    if (sconosciuto) {
      EXPECT_EQ(voci["dati.txt"], TipoVoce::dacontrollare);
      EXPECT_EQ(voci["sotto"], TipoVoce::dacontrollare);
    } else {
      EXPECT_NE(voci["dati.txt"], TipoVoce::altro);
      EXPECT_NE(voci["sotto"], TipoVoce::regolare);
    }
  }
}

/// A creation syncs the folder that holds the new file, once; an emptying
/// has no folder to sync.
TEST_F(FileDiPiattaforma, LaCreazioneSincronizzaLaCartella) {
  cartellesincronizzate = 0;
  ASSERT_TRUE(creafilevuoto(nome("dati.txt").c_str()));
  EXPECT_EQ(cartellesincronizzate, 1);
  ASSERT_TRUE(svuotafile(nome("dati.txt").c_str(), unattesa()));
  EXPECT_EQ(cartellesincronizzate, 1);
}

struct CasoRighe {
  const char* nome;
  std::string prima;
  bool accetta;
};

class AccettaRighe : public FileDiPiattaforma, public testing::WithParamInterface<CasoRighe> {};

/// What adding asks of a file before any field is typed.
TEST_P(AccettaRighe, SoloSenzaMarcaUtf16) {
  prepara("dati.txt", GetParam().prima);
  Attesa a = iniziaattesa();
  EXPECT_EQ(accettarighe(nome("dati.txt").c_str(), a), GetParam().accetta);
  EXPECT_EQ(stato("dati.txt"), GetParam().prima);
  if (GetParam().accetta) {
    guasti.letturafallisce = true;
    EXPECT_FALSE(accettarighe(nome("dati.txt").c_str(), a));
  }
}

INSTANTIATE_TEST_SUITE_P(
    File, AccettaRighe,
    testing::Values(CasoRighe{"Vuoto", "", true}, CasoRighe{"UnByte", "\xff", true},
                    CasoRighe{"Record", kUno, true}, CasoRighe{"MarcaUtf8", kMarcaUtf8, true},
                    CasoRighe{"Utf16Le", kUtf16Le, false},
                    CasoRighe{"Utf16Be", kUtf16Be, false},
                    CasoRighe{"SoloLaMarcaUtf16", "\xff\xfe", false}),
    nomecaso<CasoRighe>);

TEST_F(FileDiPiattaforma, UnFileDiSolaLetturaRestaIntero) {
  dir_.scrivi("dati.txt", kUno);
  const fs::perms lettura = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  fs::permissions(nome("dati.txt"), lettura);
  bool scrivibile = static_cast<bool>(std::ofstream(nome("dati.txt"), std::ios::app));
  if (!scrivibile) {
    const std::string r = riga("Ugo Neri 3.00");
    EXPECT_EQ(trovafile(nome("dati.txt").c_str()), ::Presenza::regolare);
    // Found for adding and clearing too, whose open then fails.
    for (Uso u : {Uso::lettura, Uso::scrittura})
      EXPECT_EQ(esistefile(nome("dati.txt").c_str(), u, unattesa()), Esistenza::leggibile);
    EXPECT_FALSE(appendiriga(nome("dati.txt").c_str(), r.data(), r.size(), unattesa()));
    EXPECT_FALSE(svuotafile(nome("dati.txt").c_str(), unattesa()));
    EXPECT_EQ(dir_.leggi("dati.txt"), kUno);
  }
  fs::permissions(nome("dati.txt"), fs::perms::owner_write, fs::perm_options::add);
  if (scrivibile) GTEST_SKIP() << "this user may write a read-only file";
}

// ---- counting on the platform's reads ----

struct CasoConto {
  const char* nome;
  std::string contenuto;
  int righe;
};

class ContoCrlf : public FileDiPiattaforma, public testing::WithParamInterface<CasoConto> {};

TEST_P(ContoCrlf, ComeSuLinux) {
  dir_.scrivi("dati.txt", GetParam().contenuto);
  Maniglia file;
  ASSERT_TRUE(aprilettura(nome("dati.txt").c_str(), file, unattesa()));
  EXPECT_EQ(contodatifile(file), GetParam().righe);
  chiudifile(file);
}

INSTANTIATE_TEST_SUITE_P(
    File, ContoCrlf,
    testing::Values(CasoConto{"DueRecord", "a b 1.00\r\nc d 2.00\r\n", 2},
                    CasoConto{"RigheVuote", "\r\na b 1.00\r\n\r\n\r\nc d 2.00\r\n\r\n", 2},
                    CasoConto{"CtrlZNonFinisceIlFile", "a b 1.00\r\n\x1a\r\nc d 2.00\r\n", 3},
                    CasoConto{"UltimaSenzaFineRiga", "a b 1.00\r\nc d 2.00", 1},
                    CasoConto{"OltreUnBlocco", std::string(kBlocco - 1, 'x') + "\r\n\r\ny\r\n", 2}),
    nomecaso<CasoConto>);

TEST_F(FileDiPiattaforma, IRecordAggiuntiSiRileggono) {
  dir_.scrivi("dati.txt", "");
  dipendente a = {"Anna", "De_Luca", 12.5f}, b = {"Ugo", "Neri", 3.0f};
  ASSERT_TRUE(aggiungirecord(nome("dati.txt").c_str(), a, unattesa()));
  ASSERT_TRUE(aggiungirecord(nome("dati.txt").c_str(), b, unattesa()));
  Maniglia file;
  ASSERT_TRUE(aprilettura(nome("dati.txt").c_str(), file, unattesa()));
  EXPECT_EQ(contodatifile(file), 2);
  chiudifile(file);
  ASSERT_TRUE(aprilettura(nome("dati.txt").c_str(), file, unattesa()));
  Lettore l;
  avvialettore(l, file);
  dipendente d;
  ASSERT_TRUE(leggirecord(l, d));
  EXPECT_STREQ(d.cognome, "De_Luca");
  ASSERT_TRUE(leggirecord(l, d));
  EXPECT_STREQ(d.nome, "Ugo");
  EXPECT_TRUE(solospazio(l));
  chiudifile(file);
}

struct CasoSenzaFine {
  const char* nome;
  int record;  // records read back after the append
  std::string prima;
};

class SenzaFineRiga : public FileDiPiattaforma,
                      public testing::WithParamInterface<CasoSenzaFine> {};

/// Files other programs leave without a line end after the last line: the
/// record added reads back as a record of its own, after all the others.
TEST_P(SenzaFineRiga, IlRecordAggiuntoSiRileggeDaSolo) {
  const CasoSenzaFine& c = GetParam();
  dir_.scrivi("dati.txt", c.prima);
  dipendente u = {"Ugo", "Neri", 3.0f};
  ASSERT_TRUE(aggiungirecord(nome("dati.txt").c_str(), u, unattesa()));
  Lettore l;
  ASSERT_TRUE(aprilettura(nome("dati.txt").c_str(), l.file, unattesa()));
  avvialettore(l, l.file);
  dipendente d = {};
  int letti = 0;
  while (!solospazio(l) && leggirecord(l, d)) ++letti;
  chiudifile(l.file);
  EXPECT_EQ(letti, c.record);
  EXPECT_STREQ(d.nome, "Ugo");
  EXPECT_STREQ(d.cognome, "Neri");
}

INSTANTIATE_TEST_SUITE_P(
    File, SenzaFineRiga,
    testing::Values(CasoSenzaFine{"Vuoto", 1, ""},
                    CasoSenzaFine{"UnRecord", 2, "Anna Rossi 1.00"},
                    CasoSenzaFine{"Lf", 3, "Anna Rossi 1.00\nLuca Bianchi 3.50"},
                    CasoSenzaFine{"Crlf", 3, "Anna Rossi 1.00\r\nLuca Bianchi 3.50"},
                    CasoSenzaFine{"Cr", 3, "Anna Rossi 1.00\rLuca Bianchi 3.50"},
                    CasoSenzaFine{"FinisceConCr", 3, "Anna Rossi 1.00\rLuca Bianchi 3.50\r"}),
    nomecaso<CasoSenzaFine>);

// ---- the lock between writers ----

/// Another writer that holds the lock of a data file: its append, in a
/// thread of its own, stops under the lock until it is let go.
class Scrittore {
 public:
  explicit Scrittore(const std::string& nomefile) {
    dentro_ = libero_ = false;
    guasti.scrittura = trattieni;
    filo_ = std::thread([this, nomefile] {
      {
        std::lock_guard<std::mutex> l(m_);
        titolare_ = std::this_thread::get_id();
      }
      const std::string r = riga("Scrittore Altro 9.00");
      riuscito_ = appendiriga(nomefile.c_str(), r.data(), r.size(), unattesa());
    });
    std::unique_lock<std::mutex> l(m_);
    cv_.wait(l, [] { return dentro_; });  // it holds the lock now
  }
  ~Scrittore() {
    lascia();
    guasti.scrittura = nullptr;
  }
  /// Lets the append go on and waits for it; true when it succeeded.
  bool lascia() {
    {
      std::lock_guard<std::mutex> l(m_);
      libero_ = true;
    }
    cv_.notify_all();
    if (filo_.joinable()) filo_.join();
    return riuscito_;
  }

 private:
  /// Runs before the write of every append, under its lock, and stops only
  /// the writer's own.
  static std::size_t trattieni(std::size_t n) {
    std::unique_lock<std::mutex> l(m_);
    if (std::this_thread::get_id() != titolare_) return n;
    dentro_ = true;
    cv_.notify_all();
    cv_.wait(l, [] { return libero_; });
    return n;
  }
  static std::mutex m_;
  static std::condition_variable cv_;
  static std::thread::id titolare_;
  static bool dentro_, libero_;
  std::thread filo_;
  bool riuscito_ = false;
};

std::mutex Scrittore::m_;
std::condition_variable Scrittore::cv_;
std::thread::id Scrittore::titolare_;
bool Scrittore::dentro_ = false;
bool Scrittore::libero_ = false;

class Lucchetto : public FileDiPiattaforma {
 protected:
  void SetUp() override {
    FileDiPiattaforma::SetUp();
    dir_.scrivi("dati.txt", kUno);
  }
  const std::string altro_ = riga("Scrittore Altro 9.00");
};

TEST_F(Lucchetto, AggiungereESvuotareNonToccanoIlFileQuandoNonArriva) {
  Scrittore s(nome("dati.txt"));
  const std::string r = riga("Ugo Neri 3.00");
  EXPECT_FALSE(appendiriga(nome("dati.txt").c_str(), r.data(), r.size(), unattesa()));
  EXPECT_EQ(dir_.leggi("dati.txt"), kUno);
  EXPECT_FALSE(svuotafile(nome("dati.txt").c_str(), unattesa()));
  EXPECT_EQ(dir_.leggi("dati.txt"), kUno);
  EXPECT_TRUE(s.lascia());
  EXPECT_EQ(dir_.leggi("dati.txt"), kUno + altro_);
}

TEST_F(Lucchetto, UnLettoreNonVieneFermato) {
  Scrittore s(nome("dati.txt"));
  EXPECT_EQ(esistefile(nome("dati.txt").c_str(), Uso::lettura, unattesa()),
            Esistenza::leggibile);
  Maniglia file;
  ASSERT_TRUE(aprilettura(nome("dati.txt").c_str(), file, unattesa()));
  char blocco[64];
  long letti = leggiblocco(file, blocco, sizeof blocco);
  chiudifile(file);
  ASSERT_EQ(letti, static_cast<long>(kUno.size()));
  EXPECT_EQ(std::string(blocco, static_cast<std::size_t>(letti)), kUno);
  ASSERT_TRUE(aprilettura(nome("dati.txt").c_str(), file, unattesa()));
  EXPECT_EQ(contodatifile(file), 1);
  chiudifile(file);
  EXPECT_TRUE(s.lascia());
}

TEST_F(Lucchetto, SiAspettaChiLoTieneEPoiSiScriveDopoDiLui) {
  Scrittore s(nome("dati.txt"));
  impostaattesalucchetto(60000);
  std::thread rilascio([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    s.lascia();
  });
  const std::string r = riga("Ugo Neri 3.00");
  EXPECT_TRUE(appendiriga(nome("dati.txt").c_str(), r.data(), r.size(), unattesa()));
  rilascio.join();
  EXPECT_EQ(dir_.leggi("dati.txt"), kUno + altro_ + r);
}

int avvisi = 0;
void contaavviso() { ++avvisi; }

TEST_F(Lucchetto, LAvvisoVieneUnaVoltaPerOgniAttesaENonSeIlLucchettoEGiaLibero) {
  avvisi = 0;
  impostaavvisoattesa(contaavviso);
  const std::string r = riga("Ugo Neri 3.00");
  EXPECT_TRUE(appendiriga(nome("dati.txt").c_str(), r.data(), r.size(), unattesa()));
  EXPECT_TRUE(svuotafile(nome("dati.txt").c_str(), unattesa()));
  EXPECT_EQ(avvisi, 0);
  {
    Scrittore s(nome("dati.txt"));
    EXPECT_FALSE(appendiriga(nome("dati.txt").c_str(), r.data(), r.size(), unattesa()));
    EXPECT_EQ(avvisi, 1);
    EXPECT_FALSE(svuotafile(nome("dati.txt").c_str(), unattesa()));
    EXPECT_EQ(avvisi, 2);
  }
  Scrittore s(nome("dati.txt"));
  impostaattesalucchetto(60000);
  std::thread rilascio([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    s.lascia();
  });
  EXPECT_TRUE(appendiriga(nome("dati.txt").c_str(), r.data(), r.size(), unattesa()));
  rilascio.join();
  EXPECT_EQ(avvisi, 3);
}

// ---- names ----

/// Runs a test in its scratch directory, as Velmora runs in its folder, so
/// that names are used just as typed.
class NelCartella : public FileDiPiattaforma {
 protected:
  void SetUp() override {
    FileDiPiattaforma::SetUp();
    prima_ = fs::current_path();
    fs::current_path(dir_.percorso());
  }
  void TearDown() override {
    fs::current_path(prima_);
    FileDiPiattaforma::TearDown();
  }
  bool vuota() const { return fs::is_empty(dir_.percorso()); }
  fs::path prima_;
};

class Dispositivi : public NelCartella, public testing::WithParamInterface<const char*> {};

TEST_P(Dispositivi, SuWindowsNonSonoMaiFileDiDati) {
  const char* n = GetParam();
  const std::string r = riga("Ugo Neri 3.00");
  if (!kWindows) {
    // Elsewhere these are names like any other.
    EXPECT_TRUE(creafilevuoto(n));
    EXPECT_EQ(trovafile(n), ::Presenza::regolare);
    EXPECT_TRUE(appendiriga(n, r.data(), r.size(), unattesa()));
    EXPECT_EQ(esistefile(n, Uso::lettura, unattesa()), Esistenza::leggibile);
    return;
  }
  EXPECT_EQ(trovafile(n), ::Presenza::altro);
  EXPECT_EQ(esistefile(n, Uso::lettura, unattesa()), Esistenza::assente);
  Maniglia file;
  EXPECT_FALSE(aprilettura(n, file, unattesa()));
  EXPECT_FALSE(creafilevuoto(n));
  EXPECT_FALSE(svuotafile(n, unattesa()));
  EXPECT_FALSE(appendiriga(n, r.data(), r.size(), unattesa()));
  EXPECT_TRUE(vuota());
}

INSTANTIATE_TEST_SUITE_P(Nomi, Dispositivi,
                         testing::Values("CON.txt", "COM1.txt", "NUL.txt", "con .txt",
                                         "C:NUL.txt", "lpt1.txt", "CONIN$.txt",
                                         "COM\xC2\xB9.txt"));

TEST_F(NelCartella, UnNomeNonAsciiSiCreaESiTrova) {
  const char* n = "citt\xC3\xA0.txt";
  ASSERT_TRUE(creafilevuoto(n));
  EXPECT_EQ(trovafile(n), ::Presenza::regolare);
  EXPECT_EQ(esistefile(n, Uso::lettura, unattesa()), Esistenza::leggibile);
  const std::string r = riga("Niccol\xC3\xB2 Rossi 1.00");
  EXPECT_TRUE(appendiriga(n, r.data(), r.size(), unattesa()));
  Maniglia file;
  ASSERT_TRUE(aprilettura(n, file, unattesa()));
  EXPECT_EQ(contodatifile(file), 1);
  chiudifile(file);
  // On disk under that very name, not the bytes read in another code page.
  fs::directory_iterator voce(dir_.percorso());
  ASSERT_NE(voce, fs::directory_iterator());
  EXPECT_EQ(voce->path().filename().u8string(), "citt\xC3\xA0.txt");
  EXPECT_EQ(++voce, fs::directory_iterator());
}

TEST_F(NelCartella, UnNomeNonUtf8VieneDallaCodePageAnsi) {
#ifdef _WIN32
  if (GetACP() != 1252) GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", not 1252";
  const char* n = "citt\xE0.txt";  // "città" in code page 1252
  ASSERT_TRUE(creafilevuoto(n));
  EXPECT_EQ(esistefile(n, Uso::lettura, unattesa()), Esistenza::leggibile);
  EXPECT_TRUE(fs::exists(fs::u8path("citt\xC3\xA0.txt")));
  // Superscript one in code page 1252: COM¹, a device, once converted.
  EXPECT_EQ(trovafile("COM\xB9.txt"), ::Presenza::altro);
  EXPECT_FALSE(creafilevuoto("COM\xB9.txt"));
  EXPECT_FALSE(fs::exists(fs::u8path("COM\xC2\xB9.txt")));
#else
  GTEST_SKIP() << "names are bytes on POSIX: no code page converts them";
#endif
}

#ifdef _WIN32
struct CasoCodePage {
  const char* nome;
  CodePagine pagine;
  const char* digitato;      // the bytes of the name as they came
  const char* presente;      // the file there, in UTF-8 (none when empty)
  const char* trovato;       // the name it opens as, in UTF-8 (nullptr: none)
};

class CodePage : public NelCartella, public testing::WithParamInterface<CasoCodePage> {};

/// A name that is not UTF-8 is looked up in the ANSI code page, then in the
/// console's output and input code pages: past a page in which it does not
/// convert (an ANSI code page of 65001) or gives a device name.
TEST_P(CodePage, IlPrimoNomeCheCeVieneUsato) {
  const CasoCodePage& c = GetParam();
  if (*c.presente != '\0') std::ofstream(fs::u8path(c.presente)).put('x');
  wchar_t largo[512];
  bool ok = cercanomelargo(c.digitato, c.pagine, largo, sizeof largo / sizeof largo[0]);
  EXPECT_EQ(ok, c.trovato != nullptr);
  if (ok && c.trovato != nullptr) {
    EXPECT_EQ(std::wstring(largo), fs::u8path(c.trovato).wstring());
  }
}

// "città" is citt\x85 in code page 850 and citt\xE0 in 1252; \x85 in 1252
// is an ellipsis.  \xB9 is a superscript one in 1252 (COM¹ is a device) and
// a box drawing character in 850.
INSTANTIATE_TEST_SUITE_P(
    Nomi, CodePage,
    testing::Values(
        CasoCodePage{"Utf8ComE", {65001, 850, 850}, "citt\xC3\xA0.txt", "", "citt\xC3\xA0.txt"},
        CasoCodePage{"AnsiUtf8PoiConsole", {65001, 850, 850}, "citt\x85.txt", "citt\xC3\xA0.txt",
                     "citt\xC3\xA0.txt"},
        CasoCodePage{"AnsiUtf8PoiIngresso", {65001, 1252, 850}, "citt\x85.txt",
                     "citt\xC3\xA0.txt", "citt\xC3\xA0.txt"},
        CasoCodePage{"AnsiUtf8NessunoCeIlPrimoCheSiConverte", {65001, 850, 1252}, "citt\x85.txt",
                     "", "citt\xC3\xA0.txt"},
        CasoCodePage{"AnsiUtf8SenzaConsole", {65001, 0, 0}, "citt\x85.txt", "", nullptr},
        CasoCodePage{"AnsiDispositivoPoiConsole", {1252, 850, 850}, "COM\xB9.txt",
                     "COM\xE2\x95\xA3.txt", "COM\xE2\x95\xA3.txt"},
        CasoCodePage{"AnsiDispositivoENienteAltro", {1252, 850, 850}, "COM\xB9.txt", "", nullptr},
        CasoCodePage{"PrimaLAnsi", {1252, 850, 850}, "citt\xE0.txt", "citt\xC3\xA0.txt",
                     "citt\xC3\xA0.txt"},
        CasoCodePage{"NessunoCeLAnsi", {1252, 850, 850}, "citt\x85.txt", "",
                     "citt\xE2\x80\xA6.txt"},
        CasoCodePage{"PoiLUscita", {1252, 850, 850}, "citt\x85.txt", "citt\xC3\xA0.txt",
                     "citt\xC3\xA0.txt"}),
    nomecaso<CasoCodePage>);
#endif

class PercorsoLungo : public FileDiPiattaforma, public testing::WithParamInterface<bool> {};

TEST_P(PercorsoLungo, OltreDuecentosessantaCaratteri) {
  fs::path cartella = fs::u8path(dir_.percorso()) / std::string(120, 'a') / std::string(120, 'b');
  std::error_code e;
  if (!fs::create_directories(cartella, e))
    GTEST_SKIP() << "cannot make a folder this long here: " << e.message();
  fs::path prima = fs::current_path();
  bool relativo = GetParam();
  if (relativo) {
    fs::current_path(cartella, e);
    if (e) GTEST_SKIP() << "cannot work in a folder this long here: " << e.message();
  }
  std::string n = relativo ? "dati.txt" : (cartella / "dati.txt").u8string();
  const std::string r = riga("Ugo Neri 3.00");
  EXPECT_TRUE(creafilevuoto(n.c_str()));
  EXPECT_EQ(trovafile(n.c_str()), ::Presenza::regolare);
  EXPECT_TRUE(appendiriga(n.c_str(), r.data(), r.size(), unattesa()));
  Maniglia file;
  bool aperto = aprilettura(n.c_str(), file, unattesa());
  EXPECT_TRUE(aperto);
  if (aperto) {
    EXPECT_EQ(contodatifile(file), 1);
    chiudifile(file);
  }
  EXPECT_TRUE(svuotafile(n.c_str(), unattesa()));
  if (relativo) fs::current_path(prima);
  EXPECT_EQ(fs::file_size(cartella / "dati.txt"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Forme, PercorsoLungo, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& i) {
                           return std::string(i.param ? "Relativo" : "Assoluto");
                         });

}  // namespace
