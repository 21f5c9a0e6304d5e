// The lock between writers as others hold it and as file systems treat it:
// another program's lock on the lock byte holds up adding, clearing and
// re-creating until it is let go, within the operation's one wait, which
// starts anew after each input; a lock that the file system refuses fails
// the operation at once, the file untouched.  An open that another holds
// up (a share's lease for another client's oplock) is waited for within the
// same wait.  On POSIX, the process's record lock (the path of a system
// without open-file locks, and the switch to it) across two processes.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "console.h"
#include "datafile.h"
#include "fake-console.h"
#include "fake-filesystem.h"
#include "lock-holder.h"
#include "operations.h"
#include "tempdir.h"

namespace fs = std::filesystem;

namespace {

const std::string kUno = std::string("Anna Rossi 1.00") + kFineRiga;
const std::string kRiga = std::string("Ugo Neri 3.00") + kFineRiga;
const std::string kPausa = "Premere un tasto per continuare . . . \n";
/// The wait of these tests, in milliseconds.
constexpr int kAttesa = 300;

/// The other program's lock that the wait's notice lets go: an operation
/// that finds the lock held calls it before it tries again, so the lock
/// comes within the wait, with no thread.
Titolare* dalasciare = nullptr;
void lasciaallavviso() {
  if (dalasciare != nullptr) dalasciare->lascia();
}

/// A data file `dati.txt` in the working directory, a short wait, and
/// everything as it was afterwards.
class AltroLucchetto : public testing::Test {
 protected:
  void SetUp() override {
    dir_.scrivi("dati.txt", kUno);
    prima_ = fs::current_path();
    fs::current_path(fs::u8path(dir_.percorso()));
    impostaattesalucchetto(kAttesa);
  }
  void TearDown() override {
    fs::current_path(prima_);
    impostaattesalucchetto(10000);
    impostaavvisoattesa(nullptr);
    dalasciare = nullptr;
    guasti = {};
#ifndef _WIN32
    impostalucchettodiprocesso(false);
#endif
  }
  /// Lets `altro` go at the first retry of the next wait.
  void lasciaallaprimaattesa(Titolare& altro) {
    dalasciare = &altro;
    impostaavvisoattesa(lasciaallavviso);
  }
  std::string nome() const { return dir_.file("dati.txt"); }
  CartellaTemporanea dir_;
  fs::path prima_;
};

enum class Scrittura { appendi, svuota };

bool scrivi(Scrittura s) {
  Attesa a = iniziaattesa();
  return s == Scrittura::appendi ? appendiriga("dati.txt", kRiga.data(), kRiga.size(), a)
                                 : svuotafile("dati.txt", a);
}

// ---- another program's lock ----

/// What writes, how the other program holds the lock, whether it lets it
/// go within the wait, and whether Velmora's own lock is the process's
/// record lock (POSIX).
using CasoTenuto = std::tuple<Scrittura, TipoLucchetto, bool, bool>;

class Tenuto : public AltroLucchetto, public testing::WithParamInterface<CasoTenuto> {};

/// Adding and clearing (re-creating empties as clearing does) wait for the
/// lock and then do their work; when it does not come, they fail and the
/// file is as it was.  Both kinds of lock see each other, in one process
/// and across two.
TEST_P(Tenuto, SiAspettaEPoiSiScriveONonSiToccaNulla) {
  const auto [scrittura, tipo, lasciato, diprocesso] = GetParam();
#ifndef _WIN32
  impostalucchettodiprocesso(diprocesso);
#endif
  Titolare altro(nome(), tipo);
  ASSERT_TRUE(altro.tiene());
  if (lasciato) lasciaallaprimaattesa(altro);
  EXPECT_EQ(scrivi(scrittura), lasciato);
  altro.lascia();
  const std::string dopo = scrittura == Scrittura::appendi ? kUno + kRiga : "";
  EXPECT_EQ(dir_.leggi("dati.txt"), lasciato ? dopo : kUno);
}

// Windows has one kind of lock.
#ifdef _WIN32
const TipoLucchetto kTipi[] = {TipoLucchetto::file};
const bool kVelmoraDiProcesso[] = {false};
#else
const TipoLucchetto kTipi[] = {TipoLucchetto::file, TipoLucchetto::processo};
const bool kVelmoraDiProcesso[] = {false, true};
#endif

INSTANTIATE_TEST_SUITE_P(
    Casi, Tenuto,
    testing::Combine(testing::Values(Scrittura::appendi, Scrittura::svuota),
                     testing::ValuesIn(kTipi), testing::Bool(),
                     testing::ValuesIn(kVelmoraDiProcesso)),
    [](const testing::TestParamInfo<CasoTenuto>& i) {
      return std::string(std::get<0>(i.param) == Scrittura::appendi ? "Appendi" : "Svuota") +
             (std::get<1>(i.param) == TipoLucchetto::file ? "DelFile" : "DelProcesso") +
             (std::get<2>(i.param) ? "Lasciato" : "MaiLasciato") +
             (std::get<3>(i.param) ? "ConIlLucchettoDelProcesso" : "");
    });

// ---- what the lock's errors mean ----

struct CasoErrore {
  const char* nome;
  int errore;
  bool altrui;  // another holds it: tried again until the wait ends
};

class ErroreDelLucchetto : public AltroLucchetto,
                           public testing::WithParamInterface<CasoErrore> {};

/// Only another holder is waited for; any other refusal (a share that
/// keeps no locks) fails at once, and nothing is written without the lock.
TEST_P(ErroreDelLucchetto, SoloUnAltroTitolareSiAspetta) {
  for (Scrittura s : {Scrittura::appendi, Scrittura::svuota}) {
    guasti.bloccofallisce = GetParam().errore;
    tentativiblocco = 0;
    EXPECT_FALSE(scrivi(s));
    if (GetParam().altrui) EXPECT_GT(tentativiblocco, 1);
    else EXPECT_EQ(tentativiblocco, 1);
    guasti = {};
    EXPECT_EQ(dir_.leggi("dati.txt"), kUno);
  }
}

const CasoErrore kErrori[] = {
#ifdef _WIN32
    {"Violazione", ERROR_LOCK_VIOLATION, true},
    {"NonSupportato", ERROR_NOT_SUPPORTED, false},
    {"FunzioneNonValida", ERROR_INVALID_FUNCTION, false},
    {"AccessoNegato", ERROR_ACCESS_DENIED, false},
#else
    {"Eagain", EAGAIN, true},
    {"Eacces", EACCES, true},
    {"Enolck", ENOLCK, false},
    {"Eopnotsupp", EOPNOTSUPP, false},
    {"Ebadf", EBADF, false},
#endif
};

INSTANTIATE_TEST_SUITE_P(
    Errori, ErroreDelLucchetto, testing::ValuesIn(kErrori),
    [](const testing::TestParamInfo<CasoErrore>& i) { return std::string(i.param.nome); });

#ifdef _WIN32
const int kRifiutato = ERROR_NOT_SUPPORTED;
#else
const int kRifiutato = ENOLCK;
#endif

struct CasoRifiutato {
  const char* nome;
  void (*operazione)();
  std::string ingresso;
  std::string schermo;  // what the operation's screen ends with, before the pause
};

class LucchettoRifiutato : public AltroLucchetto,
                           public testing::WithParamInterface<CasoRifiutato> {};

/// Where the file system keeps no locks, adding, clearing and re-creating
/// each say that they could not, at once, and the file is as it was.
TEST_P(LucchettoRifiutato, OgniOperazioneLoDice) {
  const CasoRifiutato& c = GetParam();
  guasti.bloccofallisce = kRifiutato;
  tentativiblocco = 0;
  finta({{c.ingresso}}, false);
  c.operazione();
  svuotauscita();
  const std::string& uscita = fintauscita();
  const std::string fine = c.schermo + kPausa;
  ASSERT_GE(uscita.size(), fine.size());
  EXPECT_EQ(uscita.substr(uscita.size() - fine.size()), fine);
  EXPECT_EQ(tentativiblocco, 1);
  EXPECT_EQ(dir_.leggi("dati.txt"), kUno);
}

INSTANTIATE_TEST_SUITE_P(
    Operazioni, LucchettoRifiutato,
    testing::Values(
        CasoRifiutato{"Aggiungi", aggiungi, "dati\nAnna\nRossi\n1\nx",
                      "\tStipendio : \n\n\t!!Errore. Impossibile scrivere nel file!!\n\n\t"},
        CasoRifiutato{"Svuota", cancelladatifile, "dati\nsx",
                      "Continuare (s / n)\n\nERRORE, Cancellazione non eseguita\n\n\t"},
        CasoRifiutato{"Ricrea", creafile, "dati\nsx",
                      "\tcontinuare (s / n) ?\n\tCreazione file non riuscita!!\n\n\t"}),
    [](const testing::TestParamInfo<CasoRifiutato>& i) { return std::string(i.param.nome); });

// ---- an open held up for a while ----

#ifdef _WIN32
const int kTrattenuta = ERROR_SHARING_VIOLATION;
#else
const int kTrattenuta = EWOULDBLOCK;  // a lease: a share's server holds one for a client's oplock
#endif

struct CasoTrattenuta {
  const char* nome;
  void (*operazione)();
  std::string ingresso;
  std::string riuscita;  // what the screen shows once the file opens
  std::string dopo;      // and what the file then holds
  std::string fallita;   // what the screen ends with, before the pause, when it never opens
};

class AperturaTrattenuta : public AltroLucchetto,
                           public testing::WithParamInterface<CasoTrattenuta> {};

/// An open that another holds up is tried again within the operation's
/// wait: refused three times, the operation does its work; refused to the
/// end, it says its own failure, never that the file is not there, and the
/// file is as it was.
TEST_P(AperturaTrattenuta, SiAspettaEPoiSiFaOLoSiDice) {
  const CasoTrattenuta& c = GetParam();
  for (bool finisce : {true, false}) {
    SCOPED_TRACE(finisce ? "held for three opens" : "held to the end");
    dir_.scrivi("dati.txt", kUno);
    int rifiutate = 0;
    guasti.apertura = [&] { return !finisce || ++rifiutate <= 3 ? kTrattenuta : 0; };
    finta({{c.ingresso}}, false);
    c.operazione();
    svuotauscita();
    guasti = {};
    const std::string& uscita = fintauscita();
    EXPECT_EQ(uscita.find("File non trovato"), std::string::npos) << uscita;
    if (finisce) {
      EXPECT_NE(uscita.find(c.riuscita), std::string::npos) << uscita;
      EXPECT_EQ(dir_.leggi("dati.txt"), c.dopo);
    } else {
      const std::string fine = c.fallita + kPausa;
      ASSERT_GE(uscita.size(), fine.size());
      EXPECT_EQ(uscita.substr(uscita.size() - fine.size()), fine);
      EXPECT_EQ(dir_.leggi("dati.txt"), kUno);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Operazioni, AperturaTrattenuta,
    testing::Values(
        CasoTrattenuta{"Aggiungi", aggiungi, "dati\nUgo\nNeri\n3\nn",
                       "Vuoi inserire i dati di unaltro dipendente", kUno + kRiga,
                       "aggiungere i dati : \n\n\t!!Errore. Impossibile scrivere nel file!!\n\n\t"},
        CasoTrattenuta{"Elenca", visualizza, "dati\nmx", "\tNome :\t\tAnna\n", kUno,
                       "contiene i dati : \n\n\t!!Dati del file non leggibili!!\n\n\t"},
        CasoTrattenuta{"Svuota", cancelladatifile, "dati\nsx",
                       "Cancellazione del contenuto eseguita!!", "",
                       "da svuotare : \n\nERRORE, Cancellazione non eseguita\n\n\t"},
        CasoTrattenuta{"Ricrea", creafile, "dati\nsx", "e' stato ricreato", "",
                       "\tcontinuare (s / n) ?\n\tCreazione file non riuscita!!\n\n\t"}),
    [](const testing::TestParamInfo<CasoTrattenuta>& i) { return std::string(i.param.nome); });

#ifndef _WIN32
class AperturaNegata : public AltroLucchetto {};

/// Only a hold is waited for: an open refused otherwise (no permission)
/// fails at once.
TEST_F(AperturaNegata, NonSiAspetta) {
  guasti.apertura = [] { return EACCES; };
  aperture = 0;
  Maniglia file;
  Attesa a = iniziaattesa();
  EXPECT_EQ(esistefile("dati.txt", Uso::lettura, a), Esistenza::assente);
  EXPECT_FALSE(aprilettura("dati.txt", file, a));
  EXPECT_FALSE(scrivi(Scrittura::appendi));
  EXPECT_EQ(aperture, 3);
}
#endif

// ---- one wait after each input ----

/// Before the piece of input it is set on: more than the wait passes, then
/// another program takes the lock, to let it go at the next wait's first
/// retry.
class PresoDopo {
 public:
  explicit PresoDopo(const std::string& nomefile) : nome_(nomefile) {}
  std::function<void()> azione() {
    return [this] {
      std::this_thread::sleep_for(std::chrono::milliseconds(kAttesa + 200));
      altro_ = std::make_unique<Titolare>(nome_);
      dalasciare = altro_.get();
      impostaavvisoattesa(lasciaallavviso);
    };
  }
  bool tenuto() const { return altro_ != nullptr && altro_->tiene(); }

 private:
  std::string nome_;
  std::unique_ptr<Titolare> altro_;
};

// A wait spent while Velmora waited for input is not the next one's: a
// lock held for a moment after the input is waited out.

/// Clearing waits anew once its question is answered.
TEST_F(AltroLucchetto, LoSvuotamentoAttendeDallaRisposta) {
  PresoDopo dopo(nome());
  finta({{"dati\n"}, {"s", false, false, false, 0, 0, dopo.azione()}, {"x"}}, false);
  cancelladatifile();
  svuotauscita();
  EXPECT_TRUE(dopo.tenuto());
  EXPECT_NE(fintauscita().find("Cancellazione del contenuto eseguita!!"), std::string::npos)
      << fintauscita();
  EXPECT_EQ(dir_.leggi("dati.txt"), "");
}

/// Each record of an add session waits anew once its fields are typed.
TEST_F(AltroLucchetto, OgniRecordAttendeDaiSuoiCampi) {
  PresoDopo dopo(nome());
  finta({{"dati\nLuca\nBianchi\n2\n"}, {"s"},
         {"Ugo\nNeri\n3\n", false, false, false, 0, 0, dopo.azione()}, {"n"}},
        false);
  aggiungi();
  svuotauscita();
  EXPECT_TRUE(dopo.tenuto());
  EXPECT_EQ(fintauscita().find("Impossibile scrivere"), std::string::npos) << fintauscita();
  EXPECT_EQ(dir_.leggi("dati.txt"), kUno + "Luca Bianchi 2.00" + kFineRiga + kRiga);
}

#ifndef _WIN32

// ---- the process's record lock, across two processes ----

/// Whether another process could take the lock of `nomefile` now.
bool liberoperaltri(const std::string& nomefile) {
  Titolare prova(nomefile, TipoLucchetto::processo);
  return prova.tiene();
}

/// A process's record lock goes with any descriptor of its file that the
/// process closes: on that path nothing is closed while the lock is held,
/// and all along another process is kept out.
TEST_F(AltroLucchetto, DelProcessoNessunaChiusuraSottoIlLucchetto) {
  impostalucchettodiprocesso(true);
  for (Scrittura s : {Scrittura::appendi, Scrittura::svuota}) {
    int sotto = 0, chiusure = 0, fuori = 0;
    guasti.scrittura = [&](std::size_t n) {
      fuori += liberoperaltri(nome());
      return n;
    };
    guasti.primadichiudere = [&] {
      ++chiusure;
      sotto += !liberoperaltri(nome());
    };
    EXPECT_TRUE(scrivi(s));
    guasti = {};
    EXPECT_GT(chiusure, 0);
    EXPECT_EQ(sotto, 0);
    EXPECT_EQ(fuori, 0);
  }
}

/// On that path the close is checked after the lock is let go: a close
/// that fails there fails the add, and the record, synced, stays.
TEST_F(AltroLucchetto, DelProcessoUnaChiusuraFallitaNonTaglia) {
  impostalucchettodiprocesso(true);
  guasti.chiusurafallisce = true;
  troncamenti = 0;
  EXPECT_FALSE(scrivi(Scrittura::appendi));
  guasti = {};
  EXPECT_EQ(troncamenti, 0);
  EXPECT_EQ(dir_.leggi("dati.txt"), kUno + kRiga);
}

/// A system without open-file locks refuses them as unknown (EINVAL: a
/// Linux before 3.15), and from then on every lock is the process's record
/// lock: adding and clearing work as ever, other processes are kept out
/// while they write, and the lock is let go before anything is closed.  Any
/// other refusal fails the operation and switches nothing.
TEST_F(AltroLucchetto, SenzaLucchettiDelFileQuelliDelProcesso) {
  guasti.bloccodifilefallisce = ENOLCK;
  EXPECT_FALSE(scrivi(Scrittura::appendi));
  EXPECT_FALSE(lucchettodiprocesso());
  guasti.bloccodifilefallisce = EINVAL;
  int fuori = 0, liberi = 0, chiusure = 0;
  guasti.scrittura = [&](std::size_t n) {
    fuori += liberoperaltri(nome());
    return n;
  };
  guasti.tagliofallito = [&](int) {
    fuori += liberoperaltri(nome());
    return false;
  };
  guasti.primadichiudere = [&] {
    ++chiusure;
    liberi += liberoperaltri(nome());
  };
  tentativiblocco = 0;
  EXPECT_TRUE(scrivi(Scrittura::appendi));
  EXPECT_EQ(tentativiblocco, 2);  // the open file's, refused, then the process's
  EXPECT_TRUE(lucchettodiprocesso());
  EXPECT_EQ(dir_.leggi("dati.txt"), kUno + kRiga);
  tentativiblocco = 0;
  EXPECT_TRUE(scrivi(Scrittura::svuota));
  EXPECT_EQ(tentativiblocco, 1);  // the process's at once
  guasti = {};
  EXPECT_EQ(fuori, 0);
  EXPECT_EQ(chiusure, 2);
  EXPECT_EQ(liberi, chiusure);
  EXPECT_EQ(dir_.leggi("dati.txt"), "");
}

/// Two processes adding to one file at once, each with the process's
/// record lock: every record whole, once, in each one's order.
TEST_F(AltroLucchetto, DelProcessoDueProcessiAggiungonoInsieme) {
  impostalucchettodiprocesso(true);
  impostaattesalucchetto(10000);
  constexpr int kRecord = 100;
  auto aggiungitutti = [](const char* chi) {
    bool ok = true;
    for (int i = 0; i < kRecord; ++i) {
      std::string r = std::string(chi) + " Rossi " + std::to_string(i) + ".00" + kFineRiga;
      Attesa a = iniziaattesa();
      ok = appendiriga("dati.txt", r.data(), r.size(), a) && ok;
    }
    return ok;
  };
  pid_t figlio = fork();
  ASSERT_GE(figlio, 0);
  if (figlio == 0) _exit(aggiungitutti("Figlio") ? 0 : 1);
  EXPECT_TRUE(aggiungitutti("Padre"));
  int stato = 0;
  ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
  EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
  std::string tutto = dir_.leggi("dati.txt");
  ASSERT_EQ(tutto.compare(0, kUno.size(), kUno), 0);
  int prossimo[2] = {0, 0};
  std::size_t inizio = kUno.size();
  while (inizio < tutto.size()) {
    std::size_t fine = tutto.find('\n', inizio);
    ASSERT_NE(fine, std::string::npos);
    std::string riga = tutto.substr(inizio, fine - inizio);
    inizio = fine + 1;
    int chi = riga.compare(0, 7, "Figlio ") == 0 ? 1 : 0;
    EXPECT_EQ(riga, std::string(chi ? "Figlio" : "Padre") + " Rossi " +
                        std::to_string(prossimo[chi]) + ".00");
    ++prossimo[chi];
  }
  EXPECT_EQ(prossimo[0], kRecord);
  EXPECT_EQ(prossimo[1], kRecord);
}

#endif

}  // namespace
