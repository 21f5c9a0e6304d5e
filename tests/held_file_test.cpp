// Data files that another program holds open (Windows), sharing them with
// nobody or for reading only: an open it refuses is tried again within the
// operation's one wait; a file still held then is there but cannot be used
// so, and each operation says so at once with its own message, before it
// asks anything more.  Elsewhere no program can keep a file from being
// opened: these tests are built for Windows only.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <windows.h>

#include "console.h"
#include "datafile.h"
#include "fake-console.h"
#include "fake-filesystem.h"
#include "operations.h"
#include "tempdir.h"

namespace fs = std::filesystem;

namespace {

const std::string kUno = std::string("Anna Rossi 1.00") + kFineRiga;
const std::string kRiga = std::string("Ugo Neri 3.00") + kFineRiga;

/// A wait of its own for one call, started as an operation starts one.
Attesa& unattesa() {
  thread_local Attesa a;
  a = iniziaattesa();
  return a;
}

/// The other program, tests/hold-file.cpp (next to this test's .exe),
/// holding a file as `modo` says ("nessuna", "lettura" or "tra MS") from
/// construction until let go.
class Trattenitore {
 public:
  Trattenitore(const std::string& nomefile, const wchar_t* modo) {
    wchar_t questo[MAX_PATH];
    GetModuleFileNameW(nullptr, questo, MAX_PATH);
    std::wstring exe = fs::path(questo).parent_path() / L"velmora_hold_file.exe";
    std::wstring riga =
        L"\"" + exe + L"\" \"" + fs::u8path(nomefile).wstring() + L"\" " + std::wstring(modo);
    SECURITY_ATTRIBUTES ereditabile = {sizeof ereditabile, nullptr, TRUE};
    HANDLE suoingresso, suauscita;
    CreatePipe(&suoingresso, &ingresso_, &ereditabile, 0);
    CreatePipe(&uscita_, &suauscita, &ereditabile, 0);
    SetHandleInformation(ingresso_, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(uscita_, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = suoingresso;
    si.hStdOutput = suauscita;
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi;
    tiene_ = CreateProcessW(exe.c_str(), riga.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                            &si, &pi);
    CloseHandle(suoingresso);
    CloseHandle(suauscita);
    if (!tiene_) return;
    processo_ = pi.hProcess;
    CloseHandle(pi.hThread);
    char c;
    DWORD n = 0;
    // It holds the file now; in "tra", it is watching for the file's opens.
    tiene_ = ReadFile(uscita_, &c, 1, &n, nullptr) && n == 1;
  }
  ~Trattenitore() {
    lascia();
    CloseHandle(uscita_);
  }
  Trattenitore(const Trattenitore&) = delete;
  Trattenitore& operator=(const Trattenitore&) = delete;
  bool tiene() const { return tiene_; }
  /// Lets the file go and waits until the other program has ended (one
  /// still watching, that never took the file, is ended).
  void lascia() {
    if (ingresso_ != nullptr) CloseHandle(ingresso_);
    ingresso_ = nullptr;
    if (processo_ != nullptr) {
      if (WaitForSingleObject(processo_, 10000) != WAIT_OBJECT_0) {
        TerminateProcess(processo_, 3);
        WaitForSingleObject(processo_, INFINITE);
      }
      CloseHandle(processo_);
    }
    processo_ = nullptr;
  }

 private:
  HANDLE ingresso_ = nullptr, uscita_ = nullptr, processo_ = nullptr;
  bool tiene_ = false;
};

const wchar_t kNessuna[] = L"nessuna";  // shared with nobody
const wchar_t kLettura[] = L"lettura";  // shared for reading only

/// A data file `dati.txt` in the working directory, which another program
/// may hold; the lock wait is short unless a test sets it.
class Trattenuto : public testing::Test {
 protected:
  void SetUp() override {
    dir_.scrivi("dati.txt", kUno);
    prima_ = fs::current_path();
    fs::current_path(fs::u8path(dir_.percorso()));
    impostaattesalucchetto(200);
  }
  void TearDown() override {
    std::error_code e;  // writable again, so that the folder can go
    fs::permissions(fs::u8path(nome()), fs::perms::owner_write, fs::perm_options::add, e);
    if (!prima_.empty()) fs::current_path(prima_);
    impostaattesalucchetto(10000);
    impostaavvisoattesa(nullptr);
    guasti = {};
  }
  std::string nome() const { return dir_.file("dati.txt"); }
  CartellaTemporanea dir_;
  fs::path prima_;
};

enum class Operazione { esiste, esisteperscrivere, apri, appendi, svuota };

/// Does `o` on dati.txt within the wait `a`; true when it succeeded.
bool esegui(Operazione o, Attesa& a) {
  Maniglia file;
  switch (o) {
    case Operazione::esiste: return esistefile("dati.txt", Uso::lettura, a) == Esistenza::leggibile;
    case Operazione::esisteperscrivere:
      return esistefile("dati.txt", Uso::scrittura, a) == Esistenza::leggibile;
    case Operazione::apri:
      if (!aprilettura("dati.txt", file, a)) return false;
      chiudifile(file);
      return true;
    case Operazione::appendi: return appendiriga("dati.txt", kRiga.data(), kRiga.size(), a);
    case Operazione::svuota: return svuotafile("dati.txt", a);
  }
  return false;
}

struct CasoOltre {
  const char* nome;
  const wchar_t* modo;
  bool legge;  // the reads (the existence test for reading, the open) succeed
};

class OltreLAttesa : public Trattenuto, public testing::WithParamInterface<CasoOltre> {};

/// Held past the wait: there, but not to be written; not to be read either
/// when shared with nobody.
TEST_P(OltreLAttesa, CeMaNonSiUsa) {
  Trattenitore altro(nome(), GetParam().modo);
  ASSERT_TRUE(altro.tiene());
  const Esistenza lettura = GetParam().legge ? Esistenza::leggibile : Esistenza::trattenuto;
  EXPECT_EQ(esistefile("dati.txt", Uso::lettura, unattesa()), lettura);
  EXPECT_EQ(esistefile("dati.txt", Uso::scrittura, unattesa()), Esistenza::trattenuto);
  EXPECT_EQ(trovafile("dati.txt"), Presenza::regolare);
  EXPECT_EQ(esegui(Operazione::apri, unattesa()), GetParam().legge);
  EXPECT_FALSE(appendiriga("dati.txt", kRiga.data(), kRiga.size(), unattesa()));
  EXPECT_FALSE(svuotafile("dati.txt", unattesa()));
  altro.lascia();
  EXPECT_EQ(dir_.leggi("dati.txt"), kUno);
  EXPECT_EQ(esistefile("dati.txt", Uso::scrittura, unattesa()), Esistenza::leggibile);
}

INSTANTIATE_TEST_SUITE_P(Modi, OltreLAttesa,
                         testing::Values(CasoOltre{"SenzaCondivisione", kNessuna, false},
                                         CasoOltre{"CondivisoInLettura", kLettura, true}),
                         [](const testing::TestParamInfo<CasoOltre>& i) {
                           return std::string(i.param.nome);
                         });

struct CasoRilascio {
  const char* nome;
  Operazione operazione;
  std::string dopo;
  const wchar_t* modo = kNessuna;
  /// The file may be read but not written (its opens for writing are
  /// refused for want of access, as a read-only file's).
  bool solalettura = false;
};

class RilasciatoNellAttesa : public Trattenuto,
                             public testing::WithParamInterface<CasoRilascio> {};

TEST_P(RilasciatoNellAttesa, LOperazioneRiesce) {
  Trattenitore altro(nome(), GetParam().modo);
  ASSERT_TRUE(altro.tiene());
  impostaattesalucchetto(60000);
  std::thread rilascio([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    altro.lascia();
  });
  bool riuscita = esegui(GetParam().operazione, unattesa());
  rilascio.join();
  EXPECT_TRUE(riuscita);
  EXPECT_EQ(dir_.leggi("dati.txt"), GetParam().dopo);
}

INSTANTIATE_TEST_SUITE_P(
    Operazioni, RilasciatoNellAttesa,
    testing::Values(
        CasoRilascio{"Esiste", Operazione::esiste, kUno},
        CasoRilascio{"Apri", Operazione::apri, kUno},
        CasoRilascio{"Appendi", Operazione::appendi, kUno + kRiga},
        CasoRilascio{"Svuota", Operazione::svuota, ""},
        CasoRilascio{"EsistePerScrivere", Operazione::esisteperscrivere, kUno},
        CasoRilascio{"EsistePerScrivereCondivisoInLettura", Operazione::esisteperscrivere, kUno,
                     kLettura},
        CasoRilascio{"AppendiCondivisoInLettura", Operazione::appendi, kUno + kRiga, kLettura},
        CasoRilascio{"SvuotaCondivisoInLettura", Operazione::svuota, "", kLettura}),
    [](const testing::TestParamInfo<CasoRilascio>& i) { return std::string(i.param.nome); });

class AttesaFinita : public Trattenuto, public testing::WithParamInterface<CasoRilascio> {};

/// A wait that has run out (spent by the opens before, in the same
/// operation) is not started again below: a file held then is refused at
/// once, though let go soon after; once let go, it is tried once more.
TEST_P(AttesaFinita, NessunaNuovaAttesaSotto) {
  Trattenitore altro(nome(), GetParam().modo);
  ASSERT_TRUE(altro.tiene());
  guasti.scritturanegata = GetParam().solalettura;
  impostaattesalucchetto(500);
  Attesa a = iniziaattesa();
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  std::thread rilascio([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    altro.lascia();
  });
  EXPECT_FALSE(esegui(GetParam().operazione, a));
  rilascio.join();
  EXPECT_EQ(dir_.leggi("dati.txt"), kUno);
  EXPECT_TRUE(esegui(GetParam().operazione, a));
  EXPECT_EQ(dir_.leggi("dati.txt"), GetParam().dopo);
}

INSTANTIATE_TEST_SUITE_P(
    Operazioni, AttesaFinita,
    testing::Values(CasoRilascio{"Esiste", Operazione::esiste, kUno},
                    CasoRilascio{"EsistePerScrivere", Operazione::esisteperscrivere, kUno,
                                 kLettura},
                    // Refused for want of access, it is tried for reading,
                    // within what is left of the same wait.
                    CasoRilascio{"EsistePerScrivereDiSolaLettura", Operazione::esisteperscrivere,
                                 kUno, kNessuna, true},
                    CasoRilascio{"Apri", Operazione::apri, kUno},
                    CasoRilascio{"Appendi", Operazione::appendi, kUno + kRiga},
                    CasoRilascio{"Svuota", Operazione::svuota, ""}),
    [](const testing::TestParamInfo<CasoRilascio>& i) { return std::string(i.param.nome); });

struct CasoMenu {
  const char* nome;
  void (*operazione)();
  std::string ingresso;
  std::string schermo;  // what the operation's screen ends with, before the pause
  /// How the other program holds the file; null: nobody holds it, but the
  /// file is read-only.
  const wchar_t* modo = kNessuna;
};

const std::string kPromptElenco = "\n\n\tInserisci il nome del file che contiene i dati : ";
const std::string kPromptAggiungi = "\n\n\tInserisci il nome del file a cui aggiungere i dati : ";
const std::string kPromptSvuota = "\n\n\tInserisci il nome del file da svuotare : ";
const std::string kIlleggibile = "\n\n\t!!Dati del file non leggibili!!\n\n\t";
const std::string kNonScritto = "\n\n\t!!Errore. Impossibile scrivere nel file!!\n\n\t";
const std::string kNonSvuotato = "\n\nERRORE, Cancellazione non eseguita\n\n\t";
const std::string kPausa = "Premere un tasto per continuare . . . \n";

/// The output ends with `schermo` and the pause.
void finiscecon(const std::string& schermo) {
  const std::string& uscita = fintauscita();
  ASSERT_GE(uscita.size(), schermo.size() + kPausa.size());
  EXPECT_EQ(uscita.substr(uscita.size() - schermo.size() - kPausa.size()), schermo + kPausa);
}

class MenuTrattenuto : public Trattenuto, public testing::WithParamInterface<CasoMenu> {};

/// Each operation says at once that the file cannot be used as it needs:
/// adding asks no field, clearing asks no confirmation, re-creation asks
/// its question.  A read-only file is there: adding and clearing ask, then
/// say that they could not.
TEST_P(MenuTrattenuto, OgniOperazioneLoDiceESiFerma) {
  const CasoMenu& c = GetParam();
  std::unique_ptr<Trattenitore> altro;
  if (c.modo != nullptr) {
    altro = std::make_unique<Trattenitore>(nome(), c.modo);
    ASSERT_TRUE(altro->tiene());
  } else {
    fs::permissions(fs::u8path(nome()), fs::perms::owner_write, fs::perm_options::remove);
    if (std::ofstream(fs::u8path(nome()), std::ios::app))
      GTEST_SKIP() << "this user may write a read-only file";
  }
  finta({{c.ingresso}}, false);
  c.operazione();
  svuotauscita();
  finiscecon(c.schermo);
  altro.reset();
  EXPECT_EQ(dir_.leggi("dati.txt"), kUno);
}

INSTANTIATE_TEST_SUITE_P(
    Operazioni, MenuTrattenuto,
    testing::Values(
        CasoMenu{"Elenco", visualizza, "dati\nx", kPromptElenco + kIlleggibile},
        CasoMenu{"Aggiungi", aggiungi, "dati\nAnna\nRossi\n1\nx", kPromptAggiungi + kNonScritto},
        CasoMenu{"Svuota", cancelladatifile, "dati\nsx", kPromptSvuota + kNonSvuotato},
        CasoMenu{"Ricrea", creafile, "dati\nsx",
                 "\tcontinuare (s / n) ?\n\tCreazione file non riuscita!!\n\n\t"},
        CasoMenu{"ElencoCondivisoInLettura", visualizza, "dati\nxx",
                 "\n\t      [m] per tornare al menu' principale"
                 "\n\n\tElenco del file - dati.txt - terminato\n\n\t",
                 kLettura},
        CasoMenu{"AggiungiCondivisoInLettura", aggiungi, "dati\nAnna\nRossi\n1\nx",
                 kPromptAggiungi + kNonScritto, kLettura},
        CasoMenu{"SvuotaCondivisoInLettura", cancelladatifile, "dati\nsx",
                 kPromptSvuota + kNonSvuotato, kLettura},
        CasoMenu{"RicreaCondivisoInLettura", creafile, "dati\nsx",
                 "\tcontinuare (s / n) ?\n\tCreazione file non riuscita!!\n\n\t", kLettura},
        CasoMenu{"AggiungiDiSolaLettura", aggiungi, "dati\nAnna\nRossi\n1\nx",
                 "\tStipendio : " + kNonScritto, nullptr},
        CasoMenu{"SvuotaDiSolaLettura", cancelladatifile, "dati\nsx",
                 "\n\tdel file andra perso. Continuare (s / n)" + kNonSvuotato, nullptr}),
    [](const testing::TestParamInfo<CasoMenu>& i) { return std::string(i.param.nome); });

int avvisi = 0;
void contaavviso() { ++avvisi; }

/// A file that another program takes between the listing's existence test
/// and its reading open is there but unreadable: the listing says that the
/// data cannot be read, never that the file is not there.  The other
/// program takes the file as soon as the existence test lets it go, which
/// it wins only now and then, since the listing opens it again at once; a
/// try in which it came too late (the listing showed the record) proves
/// nothing, and is made again.  When no try lets it win, there is nothing
/// to judge, and the test says so.  The listing's look for the file, its
/// open and its second look, after the open was refused, share one wait:
/// the wait's notice comes once at most.
TEST_F(Trattenuto, PresoTraLeApertureDellElenco) {
  dir_.scrivi("dati.txt", kUno);
  impostaattesalucchetto(1000);
  impostaavvisoattesa(contaavviso);
  bool preso = false;
  for (int prova = 0; prova < 20 && !preso; ++prova) {
    Trattenitore altro(nome(), L"tra 0");
    ASSERT_TRUE(altro.tiene());
    finta({{"dati\nxx"}}, false);
    avvisi = 0;
    visualizza();
    svuotauscita();
    EXPECT_EQ(fintauscita().find("non trovato"), std::string::npos);
    EXPECT_LE(avvisi, 1);
    preso = fintauscita().find("terminato") == std::string::npos;
    if (preso) finiscecon(kPromptElenco + kIlleggibile);
  }
  if (!preso) GTEST_SKIP() << "the other program never took the file between the two opens";
}

}  // namespace
