// What Velmora accepted stays on disk, whole, whatever happens next; no file
// it is handed may crash it or reach the terminal raw.

#include <gtest/gtest.h>

#ifdef __linux__
#include <sys/mount.h>
#endif
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>

#include "lock-holder.h"
#include "run.h"
#include "tempdir.h"

namespace fs = std::filesystem;

namespace {

const std::string kErroreScrittura = "\n\n\t!!Errore. Impossibile scrivere nel file!!\n\n\t";

bool presente(const char* comando) {
  return std::system((std::string("command -v ") + comando + " >/dev/null 2>&1").c_str()) == 0;
}

std::string leggitutto(const std::string& percorso) {
  std::ifstream f(percorso, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

/// The lock of the data file open as `fd`, taken (F_WRLCK) or let go
/// (F_UNLCK), as strace shows it: a write lock on the byte at 2^62 alone,
/// the open file's own or, on a system without those, the process's.
std::string lucchettotracciato(const std::string& fd, const char* tipo) {
  return "fcntl\\(" + fd + ", F_(OFD_)?SETLK(64)?, \\{l_type=" + tipo +
         ", l_whence=SEEK_SET, l_start=4611686018427387904, l_len=1\\}\\)";
}

TEST(Durata, RigaInUnaScritturaSottoIlLucchettoEPoiSync) {
  if (!presente("strace")) GTEST_SKIP() << "strace is not installed";
  if (!emulatore().empty())
    GTEST_SKIP() << "under an emulator strace sees the emulator's system calls, not velmora's";
  CartellaTemporanea dir;
  dir.scrivi("dati.txt", "");
  std::string traccia = dir.file("traccia");
  Esito e = esegui(dir.percorso(), "adati\nAnna\nDe Luca\n12.5\nne",
                   {"env", "ASAN_OPTIONS=detect_leaks=0", "strace", "-o", traccia, "-e",
                    "trace=openat,fcntl,write,fsync,close", "-s", "100000", velmora()});
  ASSERT_EQ(e.stato, 0);
  std::string t = leggitutto(traccia);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(t, m, std::regex(R"(openat\([^\n]*"dati.txt", O_RDWR\|O_APPEND[^\n]* = (\d+))")));
  std::string fd = m[1];
  std::string sequenza = lucchettotracciato(fd, "F_WRLCK") + " += 0\n" + "write\\(" + fd +
                         ", \"Anna De_Luca 12.50\\\\n\", 19\\) += 19\n" + "fsync\\(" + fd +
                         "\\) += 0\n(.*\n)*" + lucchettotracciato(fd, "F_UNLCK");
  ASSERT_TRUE(std::regex_search(t, m, std::regex(sequenza))) << t;
  std::size_t sync = t.find("fsync(" + fd + ")");
  std::size_t domanda = t.find("Vuoi inserire i dati di unaltro dipendente");
  ASSERT_NE(domanda, std::string::npos);
  EXPECT_LT(sync, domanda);
}

/// After a last line without a line end the record goes after one, in the
/// same single write; the first bytes and the last one are read under the
/// lock.  NULs at the end are cut off first, and that cut is synced before
/// the write.  When the write comes out short (past the size limit), the
/// file is cut back to the size it had under the lock, and the cut is
/// synced before the lock goes.
TEST(Durata, SenzaFineRigaUnaScritturaEIlTaglioSincronizzato) {
  if (!presente("strace") || !presente("prlimit")) GTEST_SKIP() << "needs strace and prlimit";
  if (!emulatore().empty())
    GTEST_SKIP() << "under an emulator strace sees the emulator's system calls, not velmora's";
  struct CasoTraccia {
    const char* limite;
    std::string prima;
    std::string chiamate;  // from the lock's to the unlock's, "#" the file's descriptor
    std::string dopo;
  };
  const std::string senzafine = "Mario Rossi 1.00";
  const std::string nul = senzafine + "\n" + std::string(6, '\0');
  const std::string letture = "pread64\\(#, \"Ma\", 2, 0\\) += 2\n"
                              "pread64\\(#, \"0\", 1, 15\\) += 1\n"
                              "write\\(#, \"\\\\nAnna De_Luca 12.50\\\\n\", 20\\) +";
  const std::string lettureconnul = "pread64\\(#, \"Ma\", 2, 0\\) += 2\n"
                                    "pread64\\(#, \"\\\\0\", 1, 22\\) += 1\n"
                                    "pread64\\(#, \"Mario[^\n]*, 23, 0\\) += 23\n"
                                    "ftruncate\\(#, 17\\) += 0\n"
                                    "fsync\\(#\\) += 0\n"
                                    "write\\(#, \"Anna De_Luca 12.50\\\\n\", 19\\) +";
  for (const CasoTraccia& c :
       {CasoTraccia{"--fsize=unlimited", senzafine, letture + " = 20\nfsync\\(#\\) += 0\n",
                    senzafine + "\nAnna De_Luca 12.50\n"},
        CasoTraccia{"--fsize=25", senzafine,
                    letture + " = 9\nftruncate\\(#, 16\\) += 0\nfsync\\(#\\) += 0\n", senzafine},
        CasoTraccia{"--fsize=unlimited", nul, lettureconnul + " = 19\nfsync\\(#\\) += 0\n",
                    senzafine + "\nAnna De_Luca 12.50\n"},
        CasoTraccia{"--fsize=25", nul,
                    lettureconnul + " = 8\nftruncate\\(#, 17\\) += 0\nftruncate\\(#, 23\\) += 0\n"
                                    "fsync\\(#\\) += 0\n",
                    nul}}) {
    SCOPED_TRACE(testing::Message() << c.limite << (c.prima == nul ? ", NULs at the end" : ""));
    CartellaTemporanea dir;
    dir.scrivi("dati.txt", c.prima);
    std::string traccia = dir.file("traccia");
    Esito e = esegui(dir.percorso(), "adati\nAnna\nDe Luca\n12.5\nxne",
                     {"env", "ASAN_OPTIONS=detect_leaks=0", "strace", "-o", traccia, "-e",
                      "trace=openat,fcntl,pread64,write,ftruncate,fsync,close", "-s", "100000",
                      "prlimit", c.limite, velmora()});
    ASSERT_EQ(e.stato, 0);
    std::string t = leggitutto(traccia);
    std::smatch m;
    const std::regex apertura(R"(openat\([^\n]*"dati.txt", O_RDWR\|O_APPEND[^\n]* = (\d+))");
    ASSERT_TRUE(std::regex_search(t, m, apertura)) << t;
    std::string sequenza = lucchettotracciato("#", "F_WRLCK") + " += 0\n" + c.chiamate + "(.*\n)*" +
                           lucchettotracciato("#", "F_UNLCK");
    sequenza = std::regex_replace(sequenza, std::regex("#"), std::string(m[1]));
    EXPECT_TRUE(std::regex_search(t, std::regex(sequenza))) << t;
    EXPECT_EQ(dir.leggi("dati.txt"), c.dopo);
  }
}

TEST(Durata, OltreIlLimiteDiDimensioneNessunaMezzaRiga) {
  if (!presente("prlimit")) GTEST_SKIP() << "prlimit is not installed";
  CartellaTemporanea dir;
  const std::string prima = "Mario Rossi 1.00\n";
  dir.scrivi("dati.txt", prima);
  Esito e = esegui(dir.percorso(), "adati\nAnna\nDe Luca\n12.5\nxe",
                   comandoper(velmora(), {"prlimit", "--fsize=25"}));
  EXPECT_EQ(e.stato, 0);
  EXPECT_NE(e.uscita.find("Stipendio : " + kErroreScrittura + kPausa + kMenu), std::string::npos);
  EXPECT_EQ(dir.leggi("dati.txt"), prima);
}

TEST(Durata, FileSystemPienoNessunaMezzaRiga) {
#ifndef __linux__
  GTEST_SKIP() << "mounting a small tmpfs is Linux's mount(2)";
#else
  CartellaTemporanea dir;
  std::string punto = dir.file("piccolo");
  fs::create_directory(punto);
  if (mount("tmpfs", punto.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
  std::string prima;
  while (prima.size() < 4096) prima += "Anna Rossi 1.00\n";  // ends on a page boundary
  {
    std::ofstream(punto + "/dati.txt", std::ios::binary) << prima;
    std::ofstream riempi(punto + "/riempi", std::ios::binary);
    std::string zeri(4096, '\0');
    while (riempi.write(zeri.data(), zeri.size()) && riempi.flush()) {
    }
  }
  Esito e = esegui(punto, "adati\nUgo\nNeri\n3\nxe");
  std::string dopo = leggitutto(punto + "/dati.txt");
  umount2(punto.c_str(), MNT_DETACH);
  EXPECT_EQ(e.stato, 0);
  EXPECT_NE(e.uscita.find("Stipendio : " + kErroreScrittura + kPausa + kMenu), std::string::npos);
  EXPECT_EQ(dopo, prima);
#endif
}

/// The input that adds `quanti` employees named `nome`, their salaries
/// counting from 0.
std::string inserimenti(const std::string& nome, int quanti) {
  std::string s = "adati\n";
  for (int i = 0; i < quanti; ++i)
    s += nome + "\nRossi\n" + std::to_string(i) + (i + 1 < quanti ? "\ns" : "\nn");
  return s + "e";
}

TEST(Concorrenza, DueProcessiSulloStessoFile) {
  CartellaTemporanea dir;
  dir.scrivi("dati.txt", "");
  Esito a, b;
  std::thread ta([&] { a = esegui(dir.percorso(), inserimenti("Uno", 200)); });
  std::thread tb([&] { b = esegui(dir.percorso(), inserimenti("Due", 200)); });
  ta.join();
  tb.join();
  EXPECT_EQ(a.stato, 0);
  EXPECT_EQ(b.stato, 0);
  std::istringstream righe(dir.leggi("dati.txt"));
  std::string riga;
  int righetotali = 0, prossimouno = 0, prossimodue = 0;
  const std::regex forma(R"((Uno|Due) Rossi (\d+)\.00)");
  while (std::getline(righe, riga)) {
    ++righetotali;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(riga, m, forma)) << riga;
    int& prossimo = m[1] == "Uno" ? prossimouno : prossimodue;
    EXPECT_EQ(std::stoi(m[2]), prossimo) << riga;
    ++prossimo;
  }
  EXPECT_EQ(righetotali, 400);
  EXPECT_EQ(prossimouno, 200);
  EXPECT_EQ(prossimodue, 200);
}

/// Another program holds the lock of the data file for a while: adding and
/// clearing wait for it, showing nothing, and then do their work.  The
/// lock is the record lock on the byte at 2^62, whether the other program
/// holds it as its open file's (another Velmora) or as its process's (a
/// program without open-file locks; Samba and Wine for Windows programs).
/// The shipped program's wait is long: a lock held for three seconds is
/// waited out.
TEST(Concorrenza, AttendeIlLucchettoDiUnAltroProgramma) {
  struct CasoLucchetto {
    const char* ingresso;
    const char* dopo;
    const char* messaggio;
    TipoLucchetto tipo = TipoLucchetto::file;
    int millisecondi = 300;  // how long the other program holds the lock
  };
  for (const CasoLucchetto& c :
       {CasoLucchetto{"adati\nUgo\nNeri\n3\nne", "Anna Rossi 1.00\nUgo Neri 3.00\n",
                      "Vuoi inserire"},
        CasoLucchetto{"ddati\nsxe", "", "Cancellazione del contenuto eseguita!!"},
        CasoLucchetto{"ldati\nsxe", "", "e' stato ricreato"},
        CasoLucchetto{"adati\nUgo\nNeri\n3\nne", "Anna Rossi 1.00\nUgo Neri 3.00\n",
                      "Vuoi inserire", TipoLucchetto::processo},
        CasoLucchetto{"ddati\nsxe", "", "Cancellazione del contenuto eseguita!!",
                      TipoLucchetto::processo},
        CasoLucchetto{"adati\nUgo\nNeri\n3\nne", "Anna Rossi 1.00\nUgo Neri 3.00\n",
                      "Vuoi inserire", TipoLucchetto::file, 3000}}) {
    CartellaTemporanea dir;
    dir.scrivi("dati.txt", "Anna Rossi 1.00\n");
    Titolare altro(dir.file("dati.txt"), c.tipo);
    ASSERT_TRUE(altro.tiene());
    std::thread sblocca([&altro, &c] {
      std::this_thread::sleep_for(std::chrono::milliseconds(c.millisecondi));
      altro.lascia();
    });
    Esito e = esegui(dir.percorso(), c.ingresso);
    sblocca.join();
    EXPECT_EQ(e.stato, 0);
    EXPECT_NE(e.uscita.find(c.messaggio), std::string::npos) << c.ingresso;
    EXPECT_EQ(dir.leggi("dati.txt"), c.dopo) << c.ingresso;
  }
}

#ifdef F_SETLEASE
/// A share's server lending the data file to another client, as Samba with
/// kernel oplocks does for a client's oplock: a write lease, under which
/// every other open that does not block is refused (EWOULDBLOCK) until it
/// is let go.  Held by a child process, which lets it go `millisecondi`
/// after the first open it refuses, as the client answers the break.
class Prestito {
 public:
  Prestito(const std::string& nomefile, int millisecondi) {
    int detto[2];
    if (pipe(detto) != 0) return;
    pid_t pid = fork();
    if (pid == 0) {
      close(detto[0]);
      sigset_t rottura;  // the lease's break comes as SIGIO, waited for here
      sigemptyset(&rottura);
      sigaddset(&rottura, SIGIO);
      sigprocmask(SIG_BLOCK, &rottura, nullptr);
      int file = open(nomefile.c_str(), O_RDONLY);
      char esito = file >= 0 && fcntl(file, F_SETLEASE, F_WRLCK) == 0 ? '1' : '0';
      if (write(detto[1], &esito, 1) != 1 || esito != '1') _exit(2);
      int segnale;
      sigwait(&rottura, &segnale);
      struct timespec t = {millisecondi / 1000, (millisecondi % 1000) * 1000000L};
      nanosleep(&t, nullptr);
      _exit(fcntl(file, F_SETLEASE, F_UNLCK) == 0 ? 0 : 1);
    }
    close(detto[1]);
    figlio_ = pid;
    char esito = '0';
    tiene_ = pid > 0 && read(detto[0], &esito, 1) == 1 && esito == '1';
    close(detto[0]);
  }
  ~Prestito() {
    if (figlio_ <= 0) return;
    kill(figlio_, SIGKILL);
    waitpid(figlio_, nullptr, 0);
  }
  Prestito(const Prestito&) = delete;
  Prestito& operator=(const Prestito&) = delete;
  bool tiene() const { return tiene_; }
  /// True once the child has let the lease go after a break.
  bool lasciato() {
    int stato = 0;
    bool finito = figlio_ > 0 && waitpid(figlio_, &stato, 0) == figlio_;
    figlio_ = -1;
    return finito && WIFEXITED(stato) && WEXITSTATUS(stato) == 0;
  }

 private:
  pid_t figlio_ = -1;
  bool tiene_ = false;
};
#endif

/// A data file lent to another client holds every open up until that
/// client answers: adding, listing and clearing wait for it within their
/// wait, as for a lock, then do their work; the file is never "not found".
TEST(Concorrenza, AttendeUnFilePrestatoAUnAltroClient) {
#ifndef F_SETLEASE
  GTEST_SKIP() << "leases are Linux's";
#else
  struct CasoPrestito {
    const char* ingresso;
    const char* messaggio;
    const char* dopo;
  };
  for (const CasoPrestito& c :
       {CasoPrestito{"adati\nUgo\nNeri\n3\nne", "Vuoi inserire", "Anna Rossi 1.00\nUgo Neri 3.00\n"},
        CasoPrestito{"vdati\nmxe", "\tNome :\t\tAnna\n", "Anna Rossi 1.00\n"},
        CasoPrestito{"ddati\nsxe", "Cancellazione del contenuto eseguita!!", ""}}) {
    CartellaTemporanea dir;
    dir.scrivi("dati.txt", "Anna Rossi 1.00\n");
    Prestito altro(dir.file("dati.txt"), 300);
    if (!altro.tiene()) GTEST_SKIP() << "no lease can be taken on a file here";
    Esito e = esegui(dir.percorso(), c.ingresso);
    EXPECT_TRUE(altro.lasciato()) << c.ingresso;  // velmora's open was refused, and waited
    EXPECT_EQ(e.stato, 0);
    EXPECT_EQ(e.uscita.find("File non trovato"), std::string::npos) << e.uscita;
    EXPECT_NE(e.uscita.find(c.messaggio), std::string::npos) << c.ingresso << "\n" << e.uscita;
    EXPECT_EQ(dir.leggi("dati.txt"), c.dopo) << c.ingresso;
  }
#endif
}

/// A lock that another program never lets go: after the shipped program's
/// whole wait, adding, clearing and re-creating each say that they could
/// not, and the file is as it was.  The three run side by side, each on a
/// file of its own, so that the wait is spent once.
TEST(Concorrenza, UnLucchettoMaiLasciatoNonFaScrivere) {
  struct CasoTenuto {
    const char* ingresso;
    std::string messaggio;  // what follows the last field or the question
  };
  const CasoTenuto casi[] = {
      {"adati\nUgo\nNeri\n3\nxe", "Stipendio : " + kErroreScrittura},
      {"ddati\nsxe", "Continuare (s / n)\n\nERRORE, Cancellazione non eseguita\n\n\t"},
      {"ldati\nsxe", "(s / n) ?\n\tCreazione file non riuscita!!\n\n\t"}};
  const std::string prima = "Anna Rossi 1.00\n";
  std::vector<std::unique_ptr<CartellaTemporanea>> cartelle;
  std::vector<std::unique_ptr<Titolare>> altri;
  std::vector<Esito> esiti(std::size(casi));
  std::vector<std::thread> fili;
  for (std::size_t i = 0; i < std::size(casi); ++i) {
    cartelle.push_back(std::make_unique<CartellaTemporanea>());
    cartelle[i]->scrivi("dati.txt", prima);
    altri.push_back(std::make_unique<Titolare>(cartelle[i]->file("dati.txt")));
    ASSERT_TRUE(altri[i]->tiene());
  }
  for (std::size_t i = 0; i < std::size(casi); ++i)
    fili.emplace_back([&, i] { esiti[i] = esegui(cartelle[i]->percorso(), casi[i].ingresso); });
  for (std::thread& f : fili) f.join();
  for (std::size_t i = 0; i < std::size(casi); ++i) {
    EXPECT_EQ(esiti[i].stato, 0);
    EXPECT_NE(esiti[i].uscita.find(casi[i].messaggio + kPausa + kMenu), std::string::npos)
        << casi[i].ingresso << "\n" << esiti[i].uscita;
    EXPECT_EQ(cartelle[i]->leggi("dati.txt"), prima) << casi[i].ingresso;
  }
}

/// Runs velmora as an unprivileged user: as nobody when we are root, as
/// ourselves otherwise.
class Permessi : public testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) {
      bin_ = velmora();
      return;
    }
    if (!presente("setpriv")) GTEST_SKIP() << "running as root without setpriv";
    char modello[] = "/tmp/velmora-bin-XXXXXX";
    ASSERT_NE(mkdtemp(modello), nullptr);
    bindir_ = modello;
    chmod(bindir_.c_str(), 0755);
    bin_ = bindir_ + "/velmora";
    fs::copy_file(velmora(), bin_);
    chmod(bin_.c_str(), 0755);
    chmod(dir_.percorso().c_str(), 0755);
    if (chown(dir_.percorso().c_str(), 65534, 65534) != 0)
      GTEST_SKIP() << "cannot give the scratch directory to uid 65534";
    Esito prova = ::esegui(dir_.percorso(), "e", comando());
    if (prova.stato != 0) GTEST_SKIP() << "setpriv cannot run velmora as uid 65534";
  }
  void TearDown() override {
    if (!bindir_.empty()) fs::remove_all(bindir_);
  }
  std::vector<std::string> comando() const {
    if (bindir_.empty()) return comandoper(bin_);
    return comandoper(bin_, {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  }
  /// Makes `dati.txt` hold `contenuto` with `modo`, owned by the user that runs velmora.
  void file(const std::string& contenuto, mode_t modo) {
    dir_.scrivi("dati.txt", contenuto);
    if (!bindir_.empty() && chown(dir_.file("dati.txt").c_str(), 65534, 65534) != 0)
      FAIL() << "chown failed";
    chmod(dir_.file("dati.txt").c_str(), modo);
  }
  Esito esegui(const std::string& ingresso) { return ::esegui(dir_.percorso(), ingresso, comando()); }

  CartellaTemporanea dir_;
  std::string bindir_, bin_;
};

const std::string kUno = "Anna Rossi 1.00\n";

struct CasoSolaLettura {
  const char* nome;
  std::string ingresso;
  std::string messaggio;  // what follows the question or the last field
};

class SolaLettura : public Permessi, public testing::WithParamInterface<CasoSolaLettura> {};

TEST_P(SolaLettura, IlFileRestaIntero) {
  file(kUno, 0444);
  Esito e = esegui(GetParam().ingresso);
  EXPECT_NE(e.uscita.find(GetParam().messaggio + kPausa + kMenu), std::string::npos) << e.uscita;
  EXPECT_EQ(dir_.leggi("dati.txt"), kUno);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, SolaLettura,
    testing::Values(
        CasoSolaLettura{"Aggiungere", "adati\nUgo\nNeri\n3\nxe", "Stipendio : " + kErroreScrittura},
        CasoSolaLettura{"Ricreare", "ldati\nsxe", "(s / n) ?\n\tCreazione file non riuscita!!\n\n\t"},
        CasoSolaLettura{"Svuotare", "ddati\nsxe",
                        "Continuare (s / n)\n\nERRORE, Cancellazione non eseguita\n\n\t"}),
    [](const testing::TestParamInfo<CasoSolaLettura>& i) { return std::string(i.param.nome); });

TEST_F(Permessi, UnFileIlleggibileHaLaDomandaDellaCreazione) {
  file(kUno, 0200);
  Esito e = esegui("ldati\nnxldati\nsxe");
  EXPECT_NE(e.uscita.find("esiste gia'"), std::string::npos);
  EXPECT_NE(e.uscita.find("\n\tCreazione annullata...\n\n\t"), std::string::npos);
  EXPECT_NE(e.uscita.find("\n\tIl file - dati.txt - e' stato ricreato \n\n\t"), std::string::npos);
  EXPECT_EQ(fs::file_size(dir_.file("dati.txt")), 0u);
}

/// A FIFO or a dangling link under the name of a data file: missing for
/// listing, adding and clearing, refused at creation, and never opened for
/// writing (opening a FIFO could block forever).
TEST(NomiSpeciali, FifoECollegamentoInterrotto) {
  for (const char* tipo : {"fifo", "link"}) {
    CartellaTemporanea dir;
    std::string nome = dir.file("dati.txt");
    if (std::string(tipo) == "fifo") ASSERT_EQ(mkfifo(nome.c_str(), 0644), 0);
    else fs::create_symlink(dir.file("altrove.txt"), nome);
    Esito e = esegui(dir.percorso(), "vdati\nxadati\nxddati\nxldati\nxe");
    EXPECT_EQ(e.stato, 0) << tipo;
    std::size_t mancanti = 0;
    for (std::size_t p = e.uscita.find("File non trovato"); p != std::string::npos;
         p = e.uscita.find("File non trovato", p + 1))
      ++mancanti;
    EXPECT_EQ(mancanti, 3u) << tipo;
    EXPECT_NE(e.uscita.find("Errore nella creazione del file!!"), std::string::npos) << tipo;
    EXPECT_FALSE(fs::exists(dir.file("altrove.txt"))) << tipo;
  }
}

struct CasoOstile {
  const char* nome;
  std::string contenuto;
};

class FileOstili : public testing::TestWithParam<CasoOstile> {};

/// True when `s` holds a control byte other than the line break, tab and
/// form feed of Velmora's own screens.
bool controllo(const std::string& s) {
  for (unsigned char c : s)
    if ((c < 0x20 && c != '\n' && c != '\t' && c != '\f') || c == 0x7F) return true;
  return s.find("\xc2\x9b") != std::string::npos || s.find("\xc2\x9d") != std::string::npos;
}

TEST_P(FileOstili, ElencoFiniscePulito) {
  CartellaTemporanea dir;
  dir.scrivi("dati.txt", GetParam().contenuto);
  Esito e = esegui(dir.percorso(), "vdati\nsssssxe");
  EXPECT_EQ(e.stato, 0);
  EXPECT_FALSE(controllo(e.uscita));
  ASSERT_GE(e.uscita.size(), kMenu.size() + kFine.size());
  EXPECT_EQ(e.uscita.substr(e.uscita.size() - kMenu.size() - kFine.size()), kMenu + kFine);
  EXPECT_EQ(dir.leggi("dati.txt"), GetParam().contenuto);
}

std::string binario() {
  std::string s;
  for (int i = 0; i < 4096; ++i) s += static_cast<char>((i * 7919) % 256);
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Casi, FileOstili,
    testing::Values(
        CasoOstile{"Parole40", std::string(40, 'a') + " " + std::string(40, 'b') + " 1\n"},
        CasoOstile{"DueCampi", "Mario Rossi\nUgo Neri\n"},
        CasoOstile{"StipendioNonNumero", "Mario Rossi dodici\n"},
        CasoOstile{"Binario", binario()},
        CasoOstile{"Nul", std::string("Ma\0rio Rossi 1\n\0\0\0\n", 19)},
        CasoOstile{"Escape", "\x1b]0;titolo\x07 \x1b[2J 1\nA\x1b[31m B 2\n"},
        CasoOstile{"C1Utf8", "\xc2\x9b" "2J \xc2\x9d" "0;x 3\nUgo \xc2\x85 4\n"},
        CasoOstile{"RigaDiUnMega", std::string(1 << 20, 'x') + "\n"},
        CasoOstile{"SoloRigheVuote", std::string(1000, '\n')}),
    [](const testing::TestParamInfo<CasoOstile>& i) { return std::string(i.param.nome); });

}  // namespace
