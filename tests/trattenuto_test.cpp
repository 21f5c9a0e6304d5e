// Data files that another program holds open without sharing (Windows): an
// open it refuses is tried again within the lock wait; a file still held
// then is there but cannot be read, and each operation says so at once with
// its own message.  Elsewhere no program can keep a file from being opened:
// these tests are built for Windows only.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <windows.h>

#include "console.h"
#include "datafile.h"
#include "fake-console.h"
#include "operations.h"
#include "tempdir.h"

namespace fs = std::filesystem;

namespace {

const std::string kUno = std::string("Anna Rossi 1.00") + kFineRiga;
const std::string kRiga = std::string("Ugo Neri 3.00") + kFineRiga;

/// The other program, tests/trattieni.cpp (next to this test's .exe),
/// holding a file from construction until let go.
class Trattenitore {
 public:
  explicit Trattenitore(const std::string& nomefile) {
    wchar_t questo[MAX_PATH];
    GetModuleFileNameW(nullptr, questo, MAX_PATH);
    std::wstring exe = fs::path(questo).parent_path() / L"velmora_trattieni.exe";
    std::wstring riga = L"\"" + exe + L"\" \"" + fs::u8path(nomefile).wstring() + L"\"";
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
    tiene_ = ReadFile(uscita_, &c, 1, &n, nullptr) && n == 1;  // it holds the file now
  }
  ~Trattenitore() {
    lascia();
    CloseHandle(uscita_);
  }
  Trattenitore(const Trattenitore&) = delete;
  Trattenitore& operator=(const Trattenitore&) = delete;
  bool tiene() const { return tiene_; }
  /// Lets the file go and waits until the other program has ended.
  void lascia() {
    if (ingresso_ != nullptr) CloseHandle(ingresso_);
    ingresso_ = nullptr;
    if (processo_ != nullptr) {
      WaitForSingleObject(processo_, INFINITE);
      CloseHandle(processo_);
    }
    processo_ = nullptr;
  }

 private:
  HANDLE ingresso_ = nullptr, uscita_ = nullptr, processo_ = nullptr;
  bool tiene_ = false;
};

/// A data file `dati.txt` in the working directory, held by another
/// program; the lock wait is short unless a test sets it.
class Trattenuto : public testing::Test {
 protected:
  void SetUp() override {
    dir_.scrivi("dati.txt", kUno);
    prima_ = fs::current_path();
    fs::current_path(fs::u8path(dir_.percorso()));
    impostaattesalucchetto(200);
  }
  void TearDown() override {
    if (!prima_.empty()) fs::current_path(prima_);
    impostaattesalucchetto(10000);
  }
  std::string nome() const { return dir_.file("dati.txt"); }
  CartellaTemporanea dir_;
  fs::path prima_;
};

TEST_F(Trattenuto, OltreLAttesaCeMaNonSiLegge) {
  Trattenitore altro(nome());
  ASSERT_TRUE(altro.tiene());
  EXPECT_EQ(esistefile("dati.txt"), esistenza::trattenuto);
  EXPECT_EQ(trovafile("dati.txt"), presenza::regolare);
  maniglia file;
  EXPECT_FALSE(aprilettura("dati.txt", file));
  EXPECT_FALSE(appendiriga("dati.txt", kRiga.data(), kRiga.size()));
  EXPECT_FALSE(svuotafile("dati.txt"));
  altro.lascia();
  EXPECT_EQ(dir_.leggi("dati.txt"), kUno);
  EXPECT_EQ(esistefile("dati.txt"), esistenza::leggibile);
}

enum class Operazione { esiste, apri, appendi, svuota };

struct CasoRilascio {
  const char* nome;
  Operazione operazione;
  std::string dopo;
};

class RilasciatoNellAttesa : public Trattenuto,
                             public testing::WithParamInterface<CasoRilascio> {};

TEST_P(RilasciatoNellAttesa, LOperazioneRiesce) {
  Trattenitore altro(nome());
  ASSERT_TRUE(altro.tiene());
  impostaattesalucchetto(60000);
  std::thread rilascio([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    altro.lascia();
  });
  bool riuscita = false;
  maniglia file;
  switch (GetParam().operazione) {
    case Operazione::esiste: riuscita = esistefile("dati.txt") == esistenza::leggibile; break;
    case Operazione::apri:
      riuscita = aprilettura("dati.txt", file);
      if (riuscita) chiudifile(file);
      break;
    case Operazione::appendi: riuscita = appendiriga("dati.txt", kRiga.data(), kRiga.size()); break;
    case Operazione::svuota: riuscita = svuotafile("dati.txt"); break;
  }
  rilascio.join();
  EXPECT_TRUE(riuscita);
  EXPECT_EQ(dir_.leggi("dati.txt"), GetParam().dopo);
}

INSTANTIATE_TEST_SUITE_P(
    Operazioni, RilasciatoNellAttesa,
    testing::Values(CasoRilascio{"Esiste", Operazione::esiste, kUno},
                    CasoRilascio{"Apri", Operazione::apri, kUno},
                    CasoRilascio{"Appendi", Operazione::appendi, kUno + kRiga},
                    CasoRilascio{"Svuota", Operazione::svuota, ""}),
    [](const testing::TestParamInfo<CasoRilascio>& i) { return std::string(i.param.nome); });

struct CasoMenu {
  const char* nome;
  void (*operazione)();
  std::string ingresso;
  std::string schermo;  // what the operation's screen ends with, before the pause
};

class MenuTrattenuto : public Trattenuto, public testing::WithParamInterface<CasoMenu> {};

/// Each operation says at once that the file cannot be used: adding asks
/// no field, clearing asks no confirmation, re-creation asks its question.
TEST_P(MenuTrattenuto, OgniOperazioneLoDiceESiFerma) {
  const CasoMenu& c = GetParam();
  Trattenitore altro(nome());
  ASSERT_TRUE(altro.tiene());
  finta({{c.ingresso}}, false);
  c.operazione();
  svuotauscita();
  const std::string pausa = "Premere un tasto per continuare . . . \n";
  const std::string& uscita = fintauscita();
  ASSERT_GE(uscita.size(), c.schermo.size() + pausa.size());
  EXPECT_EQ(uscita.substr(uscita.size() - c.schermo.size() - pausa.size()), c.schermo + pausa);
  altro.lascia();
  EXPECT_EQ(dir_.leggi("dati.txt"), kUno);
}

INSTANTIATE_TEST_SUITE_P(
    Operazioni, MenuTrattenuto,
    testing::Values(
        CasoMenu{"Elenco", visualizza, "dati\nx",
                 "\n\n\tInserisci il nome del file che contiene i dati : "
                 "\n\n\t!!Dati del file non leggibili!!\n\n\t"},
        CasoMenu{"Aggiungi", aggiungi, "dati\nAnna\nRossi\n1\nx",
                 "\n\n\tInserisci il nome del file a cui aggiungere i dati : "
                 "\n\n\t!!Errore. Impossibile scrivere nel file!!\n\n\t"},
        CasoMenu{"Svuota", cancelladatifile, "dati\nsx",
                 "\n\n\tInserisci il nome del file da svuotare : "
                 "\n\nERRORE, Cancellazione non eseguita\n\n\t"},
        CasoMenu{"Ricrea", creafile, "dati\nsx",
                 "\tcontinuare (s / n) ?\n\tCreazione file non riuscita!!\n\n\t"}),
    [](const testing::TestParamInfo<CasoMenu>& i) { return std::string(i.param.nome); });

}  // namespace
