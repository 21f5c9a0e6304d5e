// The built binary in a pseudo-terminal: keys, typed-ahead input, and the
// terminal as it is left on every way out.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "lock-holder.h"
#include "pty.h"
#include "run.h"
#include "tempdir.h"

namespace {

const char kScelta[] = "Digita la scelta...";
const char kPulisci[] = "\x1b[H\x1b[2J\x1b[3J";

bool lineaeco(const struct termios& t) { return (t.c_lflag & ICANON) && (t.c_lflag & ECHO); }

TEST(Terminale, TastiSenzaEcoEFrecceIntere) {
  CartellaTemporanea dir;
  Terminale t(dir.percorso());
  ASSERT_TRUE(t.attendi(kScelta));
  t.digita("q");
  ASSERT_TRUE(t.attendi(kScelta, 2));
  t.digita("\x1b[A");  // one key: the menu once more, nothing opened
  ASSERT_TRUE(t.attendi(kScelta, 3));
  t.digita("E");
  ASSERT_TRUE(t.attendi("Premere un tasto per continuare . . . "));
  t.digita("x");
  EXPECT_EQ(t.fine(), 0);
  EXPECT_EQ(t.schermo().find('q'), std::string::npos);
  EXPECT_EQ(t.schermo().find("Inserisci"), std::string::npos);
  EXPECT_EQ(t.schermo().find("^["), std::string::npos);
  EXPECT_NE(t.schermo().find(std::string(kPulisci) + "\r\n\tProgramma terminato\r\n\r\n\t"),
            std::string::npos);
  EXPECT_TRUE(lineaeco(t.impostazioni()));
  EXPECT_TRUE(t.comeprima());
}

TEST(Terminale, RaffichaDigitataPrimaDelleDomande) {
  CartellaTemporanea dir;
  dir.scrivi("dati.txt", "");
  Terminale t(dir.percorso(), "adati\rAnna\rDe Luca\r12.5\rnex");
  EXPECT_EQ(t.fine(), 0);
  EXPECT_EQ(dir.leggi("dati.txt"), "Anna De_Luca 12.50\n");
  // The marking of pastes is given back last, with the terminal's settings.
  std::string finale = std::string(kPulisci) +
      "\r\n\tProgramma terminato\r\n\r\n\tPremere un tasto per continuare . . . \r\n"
      "\x1b[?2004l";
  EXPECT_EQ(t.schermo().substr(t.schermo().size() - finale.size()), finale);
}

/// The session's last bytes and the end of the marking of pastes go out in
/// one write, as strace sees the writes to the terminal.
TEST(Terminal, LastBytesAndPasteEndInOneWrite) {
  if (std::system("command -v strace >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs strace";
  if (!emulatore().empty())
    GTEST_SKIP() << "under an emulator strace sees the emulator's system calls, not velmora's";
  CartellaTemporanea dir;
  const std::string traccia = dir.file("traccia");
  // The leak check at a sanitized velmora's exit stops the process with
  // ptrace, which a traced process cannot: it is left off under strace.
  Terminale t(dir.percorso(),
              Comando{{"env", "ASAN_OPTIONS=detect_leaks=0", "strace", "-o", traccia, "-e",
                       "trace=write", "-s", "64", velmora()}});
  ASSERT_TRUE(t.attendi(kScelta));
  t.digita("e");
  ASSERT_TRUE(t.attendi("Premere un tasto per continuare . . . "));
  t.digita("x");
  EXPECT_EQ(t.fine(), 0);
  std::ifstream f(traccia);
  std::string riga, ultima;
  while (std::getline(f, riga))
    if (riga.rfind("write(1, ", 0) == 0) ultima = riga;
  EXPECT_EQ(ultima.substr(0, ultima.find(')') + 1), R"(write(1, "\n\33[?2004l", 9))");
}

TEST(Terminale, RigheConEcoEBackspace) {
  CartellaTemporanea dir;
  dir.scrivi("dati.txt", "");
  Terminale t(dir.percorso());
  ASSERT_TRUE(t.attendi(kScelta));
  t.digita("a");
  ASSERT_TRUE(t.attendi("aggiungere i dati : "));
  t.digita("datx\x7fi\r");
  ASSERT_TRUE(t.attendi("Nome : "));
  EXPECT_NE(t.schermo().find("datx"), std::string::npos);  // the line was echoed
  t.digita("Anna\rRossi\r7\rn");
  ASSERT_TRUE(t.attendi(kScelta, 2));
  t.digita("\x04");  // Ctrl+D at a key: the end of input
  ASSERT_TRUE(t.attendi("Programma terminato"));
  EXPECT_EQ(t.fine(), 0);
  EXPECT_EQ(dir.leggi("dati.txt"), "Anna Rossi 7.00\n");
}

/// A sequence broken by a byte that cannot go on with it loses nothing: the
/// byte starts the next key, and the keys behind it all count.
TEST(Terminale, SequenzaInterrottaNonPerdeITastiDopo) {
  CartellaTemporanea dir;
  Terminale t(dir.percorso());
  ASSERT_TRUE(t.attendimodotasto());
  t.digita("\x1b[\x1b[\x7f" "e");  // one write: ESC [, ESC [ DEL... then E
  ASSERT_TRUE(t.attendi("Programma terminato"));
  t.digita("x");
  EXPECT_EQ(t.fine(), 0);
  EXPECT_EQ(t.schermo().find("Inserisci"), std::string::npos);
}

/// A whole session pasted at the menu: each line shows as typed, with its
/// Backspace applied, and a Ctrl+D inside a line is dropped.
TEST(Terminale, SessioneIncollataSiVedeComeDigitata) {
  CartellaTemporanea dir;
  dir.scrivi("dati.txt", "");
  Terminale t(dir.percorso());
  ASSERT_TRUE(t.attendimodotasto());
  t.digita("adati\rAnx\x7fna\rDe \x04Luca\r12.5\rne");
  ASSERT_TRUE(t.attendi("Premere un tasto per continuare . . . "));
  t.digita("x");
  EXPECT_EQ(t.fine(), 0);
  EXPECT_EQ(dir.leggi("dati.txt"), "Anna De_Luca 12.50\n");
  const std::string& s = t.schermo();
  EXPECT_NE(s.find("aggiungere i dati : dati\r\n"), std::string::npos) << s;
  EXPECT_NE(s.find("\tNome : Anx"), std::string::npos) << s;
  EXPECT_NE(s.find("na\r\n\tCognome : De Luca\r\n\tStipendio : 12.5\r\n"), std::string::npos)
      << s;
  EXPECT_TRUE(lineaeco(t.impostazioni()));
}

TEST(Terminale, CtrlDInTestaAUnaRigaIncollataFinisce) {
  CartellaTemporanea dir;
  dir.scrivi("dati.txt", "");
  Terminale t(dir.percorso());
  ASSERT_TRUE(t.attendimodotasto());
  t.digita("adati\r\x04" "Anna\rRossi\r1\rn");
  ASSERT_TRUE(t.attendi("Programma terminato"));
  EXPECT_EQ(t.fine(), 0);
  EXPECT_EQ(dir.leggi("dati.txt"), "");
}

/// A terminal that came without echo still shows the lines typed into it,
/// and is left without echo.
TEST(Terminale, SenzaEcoLeRigheSiVedonoLoStesso) {
  CartellaTemporanea dir;
  Terminale t(dir.percorso(), "", false);
  ASSERT_TRUE(t.attendi(kScelta));
  t.digita("v");
  ASSERT_TRUE(t.attendi("contiene i dati : "));
  t.digita("nessuno\r");
  ASSERT_TRUE(t.attendi("File non trovato"));
  EXPECT_NE(t.schermo().find("contiene i dati : nessuno\r\n"), std::string::npos) << t.schermo();
  t.digita("x");
  ASSERT_TRUE(t.attendi(kScelta, 2));
  t.digita("e");
  ASSERT_TRUE(t.attendi("Programma terminato"));
  t.digita("x");
  EXPECT_EQ(t.fine(), 0);
  EXPECT_FALSE(t.impostazioni().c_lflag & ECHO);
  EXPECT_TRUE(t.impostazioni().c_lflag & ICANON);
  EXPECT_TRUE(t.comeprima());
}

/// In a terminal that came without echo, a stop at a line read gives the
/// shell the terminal as it came, and the continued line read has Velmora's
/// mode back; an end by a signal leaves the terminal as it came.
TEST(Terminale, SenzaEcoStopEFineAllaRiga) {
  CartellaTemporanea dir;
  Terminale t(dir.percorso(), "", false);
  ASSERT_TRUE(t.attendi(kScelta));
  t.digita("v");
  ASSERT_TRUE(t.attendi("contiene i dati : "));
  t.segnala(SIGTSTP);
  ASSERT_TRUE(t.attendifermo());
  EXPECT_FALSE(t.impostazioni().c_lflag & ECHO);
  t.segnala(SIGCONT);
  EXPECT_TRUE(t.attendimodotasto());
  t.segnala(SIGTERM);
  EXPECT_EQ(t.fine(), 128 + SIGTERM);
  EXPECT_FALSE(t.impostazioni().c_lflag & ECHO);
  EXPECT_TRUE(t.comeprima());
}

struct CasoSegnale {
  const char* nome;
  int segnale;
  const char* tasto;  // typed instead of a kill, when not empty
  bool allaRiga;      // at a line read rather than a key read
};

class Segnali : public testing::TestWithParam<CasoSegnale> {};

TEST_P(Segnali, LascianoIlTerminaleComeEra) {
  const CasoSegnale& c = GetParam();
  CartellaTemporanea dir;
  Terminale t(dir.percorso());
  ASSERT_TRUE(t.attendi(kScelta));
  if (c.allaRiga) {
    t.digita("v");
    ASSERT_TRUE(t.attendi("contiene i dati : "));
  }
  if (*c.tasto) t.digita(c.tasto);
  else t.segnala(c.segnale);
  EXPECT_EQ(t.fine(), 128 + c.segnale);
  EXPECT_TRUE(lineaeco(t.impostazioni()));
  EXPECT_TRUE(t.comeprima());
}

INSTANTIATE_TEST_SUITE_P(
    Casi, Segnali,
    testing::Values(CasoSegnale{"CtrlCAlTasto", SIGINT, "\x03", false},
                    CasoSegnale{"CtrlCAllaRiga", SIGINT, "\x03", true},
                    CasoSegnale{"SigtermAlTasto", SIGTERM, "", false},
                    CasoSegnale{"SigtermAllaRiga", SIGTERM, "", true},
                    CasoSegnale{"SighupAlTasto", SIGHUP, "", false},
                    CasoSegnale{"SighupAllaRiga", SIGHUP, "", true},
                    CasoSegnale{"SigquitAlTasto", SIGQUIT, "\x1c", false},
                    CasoSegnale{"SigquitAllaRiga", SIGQUIT, "", true}),
    [](const testing::TestParamInfo<CasoSegnale>& i) { return std::string(i.param.nome); });

TEST(Terminale, CtrlZEPoiFgContinua) {
#ifndef __linux__
  GTEST_SKIP() << "telling that velmora stopped reads Linux's /proc";
#endif
  CartellaTemporanea dir;
  Terminale t(dir.percorso());
  ASSERT_TRUE(t.attendi(kScelta));
  t.digita("\x1a");
  ASSERT_TRUE(t.attendifermo());
  EXPECT_TRUE(lineaeco(t.impostazioni()));
  t.segnala(SIGCONT);
  ASSERT_TRUE(t.attendi(kScelta, 2));  // the menu drawn again
  t.digita("q");
  ASSERT_TRUE(t.attendi(kScelta, 3));
  EXPECT_EQ(t.schermo().find('q'), std::string::npos);
  t.digita("ex");
  EXPECT_EQ(t.fine(), 0);
  EXPECT_TRUE(lineaeco(t.impostazioni()));
  EXPECT_TRUE(t.comeprima());
}

/// Waits, looking as fast as it can, until the terminal leaves line mode:
/// velmora has just taken it.
bool appenapreso(const Terminale& t) {
  auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (lineaeco(t.impostazioni()))
    if (std::chrono::steady_clock::now() > limite) return false;
  return true;
}

struct CasoPresa {
  const char* nome;
  int segnale;
  bool ripresa;  // at the re-take after a stop and a continue, not at the start
};

class AllaPresa : public testing::TestWithParam<CasoPresa> {};

/// A stop or an end sent the moment velmora has changed the terminal's
/// settings, at the start or at the re-take after a continue, before it
/// has noted that it did: the terminal is as found all the same, many
/// times over.
TEST_P(AllaPresa, IlTerminaleRestaComeEra) {
#ifndef __linux__
  GTEST_SKIP() << "telling that velmora stopped reads Linux's /proc";
#endif
  const CasoPresa& c = GetParam();
  CartellaTemporanea dir;
  for (int volta = 0; volta < 25; ++volta) {
    Terminale t(dir.percorso());
    if (c.ripresa) {
      ASSERT_TRUE(t.attendi(kScelta));
      t.segnala(SIGTSTP);
      ASSERT_TRUE(t.attendifermo());
      t.segnala(SIGCONT);
    }
    ASSERT_TRUE(appenapreso(t)) << "volta " << volta;
    t.segnala(c.segnale);
    if (c.segnale == SIGTSTP) ASSERT_TRUE(t.attendifermo()) << "volta " << volta;
    else ASSERT_EQ(t.fine(), 128 + c.segnale) << "volta " << volta;
    ASSERT_TRUE(t.comeprima()) << "volta " << volta;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casi, AllaPresa,
    testing::Values(CasoPresa{"Sigtstp", SIGTSTP, false}, CasoPresa{"Sigint", SIGINT, false},
                    CasoPresa{"Sigterm", SIGTERM, false}, CasoPresa{"Sighup", SIGHUP, false},
                    CasoPresa{"Sigquit", SIGQUIT, false},
                    CasoPresa{"SigtstpAllaRipresa", SIGTSTP, true},
                    CasoPresa{"SigintAllaRipresa", SIGINT, true},
                    CasoPresa{"SigtermAllaRipresa", SIGTERM, true},
                    CasoPresa{"SighupAllaRipresa", SIGHUP, true},
                    CasoPresa{"SigquitAllaRipresa", SIGQUIT, true}),
    [](const testing::TestParamInfo<CasoPresa>& i) { return std::string(i.param.nome); });

struct CasoFermo {
  const char* nome;
  bool allaRiga;  // stopped while a line is read, with text typed
};

class FermoEContinua : public testing::TestWithParam<CasoFermo> {};

/// A stop and a continue sent as a debugger or a process manager sends
/// them (no Ctrl+Z, nothing of Velmora's runs at the stop): the continue
/// alone draws the screen again, with the line being typed.
TEST_P(FermoEContinua, SenzaCtrlZLoSchermoSiRidisegna) {
#ifndef __linux__
  GTEST_SKIP() << "telling that velmora stopped reads Linux's /proc";
#endif
  CartellaTemporanea dir;
  dir.scrivi("dati.txt", "Anna Rossi 1.00\n");
  Terminale t(dir.percorso());
  ASSERT_TRUE(t.attendi(kScelta));
  std::string atteso = kScelta;
  if (GetParam().allaRiga) {
    t.digita("v");
    atteso = "contiene i dati : da";
    t.digita("da");
    ASSERT_TRUE(t.attendi(atteso));
  } else {
    ASSERT_TRUE(t.attendimodotasto());
  }
  // Well inside the wait for input, not on the way to it, where a
  // continue is seen however it is let through.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  std::size_t prima = t.schermo().size();
  t.segnala(SIGSTOP);
  ASSERT_TRUE(t.attendifermo());
  t.segnala(SIGCONT);
  ASSERT_TRUE(t.attendi(atteso, 2)) << t.schermo().substr(prima);
  std::string ridisegno = t.schermo().substr(prima);
  EXPECT_EQ(ridisegno.find(kPulisci), 0u) << ridisegno;
  EXPECT_NE(ridisegno.find("\tProgramma Velmora"), std::string::npos) << ridisegno;
  if (GetParam().allaRiga) {
    t.digita("ti\r");  // the line kept what was typed before the stop
    ASSERT_TRUE(t.attendi("Anna"));
    t.digita("x");
    ASSERT_TRUE(t.attendi("terminato"));
    t.digita("x");
    ASSERT_TRUE(t.attendi(kScelta, 2));
  }
  t.digita("ex");
  EXPECT_EQ(t.fine(), 0);
  EXPECT_TRUE(t.comeprima());
}

INSTANTIATE_TEST_SUITE_P(Casi, FermoEContinua,
                         testing::Values(CasoFermo{"AlTasto", false}, CasoFermo{"AllaRiga", true}),
                         [](const testing::TestParamInfo<CasoFermo>& i) {
                           return std::string(i.param.nome);
                         });

}  // namespace

/// While another program holds the data file's lock, what was composed
/// before the wait (the echo of pasted lines, the salary prompt) is on the
/// screen, not held back until the lock comes.
TEST(Terminale, LoSchermoSiVedeDuranteLAttesaDelLucchetto) {
  CartellaTemporanea dir;
  dir.scrivi("dati.txt", "Anna Rossi 1.00\n");
  Titolare altro(dir.file("dati.txt"));
  ASSERT_TRUE(altro.tiene());
  Terminale t(dir.percorso());
  ASSERT_TRUE(t.attendi(kScelta));
  t.digita("a");
  ASSERT_TRUE(t.attendi("aggiungere i dati : "));
  t.digita("dati\rUgo\rNeri\r3\r");  // one paste: no read waits before the lock
  EXPECT_TRUE(t.attendi("\tStipendio : 3"));
  EXPECT_EQ(t.schermo().find("Vuoi inserire"), std::string::npos);
  altro.lascia();
  ASSERT_TRUE(t.attendi("Vuoi inserire"));
  t.digita("nex");
  EXPECT_EQ(t.fine(), 0);
  EXPECT_EQ(dir.leggi("dati.txt"), "Anna Rossi 1.00\nUgo Neri 3.00\n");
}
