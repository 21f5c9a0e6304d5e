// The console on Windows.  In a console, lines come from ReadConsoleW in the
// console's own line mode (Tab in a file name's line completed by
// completion-console.cpp over this console), keys from ReadConsoleInputW
// (translated by events-win32.cpp), and output goes out through
// WriteConsoleW, each converted from or to UTF-8, so that what is typed and
// shown does not depend on the console's code page.  Piped, the standard
// handles carry raw bytes both ways.

#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "completion-console.h"
#include "console-platform.h"
#include "events-win32.h"
#include "utf8.h"

namespace {

HANDLE ingresso = INVALID_HANDLE_VALUE;
HANDLE uscita = INVALID_HANDLE_VALUE;
bool ingressotty = false;
bool uscitatty = false;
/// The console modes found at start, restored on every way out.
DWORD modoingresso = 0;
DWORD modouscita = 0;

/// Mode changes and the restoring in the control handler's own thread take
/// turns; once restored for the end, the modes are never changed again.
CRITICAL_SECTION guardiamodi;
volatile LONG finendo = 0;

// ---- console modes ----

void impostamodo(HANDLE h, DWORD modo) {
  EnterCriticalSection(&guardiamodi);
  if (!finendo) SetConsoleMode(h, modo);
  LeaveCriticalSection(&guardiamodi);
}

/// Puts back the modes found at start, for good.
void ripristina() {
  EnterCriticalSection(&guardiamodi);
  finendo = 1;
  if (ingressotty) SetConsoleMode(ingresso, modoingresso);
  if (uscitatty) SetConsoleMode(uscita, modouscita);
  LeaveCriticalSection(&guardiamodi);
}

void allafine() {
  if (!finendo) ripristina();
}

/// Ctrl+C, Ctrl+Break, closing the window, logoff, shutdown: the console
/// as it was, then the console's own handling, which ends Velmora.
BOOL WINAPI gestorectrl(DWORD) {
  ripristina();
  return FALSE;
}

/// The console's modes: as found at start; key mode, for one key read; the
/// console's own line mode, with its echo and editing, for one line read;
/// the same with insert mode, for the line of a file name.
enum class Modo { kTrovato, kTasto, kRiga, kRigaFile };

void modoconsole(Modo m) {
  if (!ingressotty) return;
  if (m == Modo::kTrovato) {
    impostamodo(ingresso, modoingresso);
  } else if (m == Modo::kTasto) {
    const DWORD via = ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT;
    // Processed input stays on, so that Ctrl+C reaches the control handler.
    impostamodo(ingresso, (modoingresso & ~via) | ENABLE_PROCESSED_INPUT);
  } else {
    // Half a surrogate pair typed before this line began goes with the key
    // read it came from.
    dimenticasurrogato();
    DWORD su = ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT;
    // A completed name is typed into, not over.  Insert mode is set only
    // beside the extended flags, which carry the quick-edit flag too: where
    // the console did not report them as found, both stay as they are.
    if (m == Modo::kRigaFile && (modoingresso & ENABLE_EXTENDED_FLAGS) != 0)
      su |= ENABLE_INSERT_MODE;
    // Without virtual-terminal input, so that arrows edit the line instead
    // of typing escape sequences into it.
    impostamodo(ingresso, (modoingresso & ~ENABLE_VIRTUAL_TERMINAL_INPUT) | su);
  }
}

// ---- lines ----

/// UTF-16 units taken by one console read.
const DWORD kLarghiRiga = 1024;
// The units are char16_t, which the console's wide API writes as wchar_t.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "a wchar_t is a UTF-16 unit");

char16_t larghiriga[kLarghiRiga + 1];  // one more for a held-back high surrogate
/// The UTF-8 form of one console read: bytes of one line at most.
char rigautf8[3 * (kLarghiRiga + 1)];
std::size_t rigapos = 0, rigalen = 0;
/// A high surrogate that ended a read; its low half comes with the next.
char16_t altoriga = 0;

/// True when a console read returned nothing because Ctrl+C or Ctrl+Break
/// broke it off.
bool interrotta(BOOL ok, DWORD letti) {
  return (!ok || letti == 0) && GetLastError() == ERROR_OPERATION_ABORTED;
}

/// True when the control handler ran for what broke a read off, or runs
/// within a moment (it runs in a thread of its own): Velmora is ending.
/// A guess, and it stays one: Windows documents no way to learn whether
/// Ctrl+C is ignored (the attribute that SetConsoleCtrlHandler(NULL, TRUE)
/// sets, inherited from the parent, can be set but not read), nor any bound
/// on when the handler's thread runs after a read is broken off.  So a
/// short wait decides; on a machine loaded enough to delay the handler
/// past it, the prompt may be written once more before Velmora ends.
bool gestorepartito() {
  for (int i = 0; i < 20 && !finendo; ++i) Sleep(10);
  return finendo != 0;
}

void scrivisullaconsole(const char* dati, std::size_t n);

/// A read in the console's line mode into the `quanti` units at `dove`:
/// kByte with their count in `letti`, the end of input (a failure too), or
/// a read broken off by a Ctrl+C that is ignored.  One that ends Velmora is
/// waited out.  With `controllo`, the read is woken up as it says.
Letti::Tipo leggiinriga(char16_t* dove, DWORD quanti, CONSOLE_READCONSOLE_CONTROL* controllo,
                        std::size_t& letti) {
  for (;;) {
    DWORD n = 0;
    SetLastError(0);
    BOOL ok = ReadConsoleW(ingresso, dove, quanti, &n, controllo);
    if (interrotta(ok, n)) {
      if (gestorepartito()) continue;
      return Letti::kAnnullata;
    }
    letti = n;
    return ok && n > 0 ? Letti::kByte : Letti::kFine;
  }
}

// ---- a file name's line, for its completion ----

/// A read of a file name's line, which a Tab wakes up as Enter ends it, the
/// first `iniziali` units kept as the line's start.
Letti::Tipo leggiconrisveglio(char16_t* dove, std::size_t quanti, std::size_t iniziali,
                              std::size_t& letti) {
  CONSOLE_READCONSOLE_CONTROL controllo = {sizeof controllo, static_cast<ULONG>(iniziali),
                                           1u << kTabConsole, 0};
  return leggiinriga(dove, static_cast<DWORD>(quanti), &controllo, letti);
}

bool cursoreconsole(CellaConsole& cella, std::size_t& larghezza) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(uscita, &info)) return false;
  cella.x = info.dwCursorPosition.X;
  cella.y = info.dwCursorPosition.Y;
  larghezza = static_cast<std::size_t>(info.dwSize.X);
  return true;
}

/// Blanks the cells of the screen buffer from `da` on, at least `celle` of
/// them and to the end of the window, and puts the cursor at `da`.  The
/// line is the last thing on the screen, so blanking a little more harms
/// nothing; the window's end covers what a console left of the line past
/// the cells its read returned.
void cancellaconsole(CellaConsole da, std::size_t celle) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(uscita, &info) || info.dwSize.X <= 0) return;
  const std::size_t larghezza = static_cast<std::size_t>(info.dwSize.X);
  const std::size_t tutte = larghezza * static_cast<std::size_t>(info.dwSize.Y);
  const std::size_t primo =
      static_cast<std::size_t>(da.y) * larghezza + static_cast<std::size_t>(da.x);
  if (primo >= tutte) return;
  const std::size_t finestra = static_cast<std::size_t>(info.srWindow.Bottom + 1) * larghezza;
  std::size_t fine = primo + celle > finestra ? primo + celle : finestra;
  if (fine > tutte) fine = tutte;
  COORD inizio = {static_cast<SHORT>(da.x), static_cast<SHORT>(da.y)};
  DWORD scritte;
  FillConsoleOutputCharacterW(uscita, L' ', static_cast<DWORD>(fine - primo), inizio, &scritte);
  SetConsoleCursorPosition(uscita, inizio);
}

const ConsoleDiRighe kConsoleDiRighe = {leggiconrisveglio, cursoreconsole, cancellaconsole,
                                        scrivisullaconsole};

/// Reads console characters into `dove`, in the console's line mode; for
/// the line of a file name (`file`), through every Tab, which the wake-up
/// mask makes end a read.
Letti leggicaratteri(char16_t* dove, DWORD quanti, const RigaFile* file) {
  modoconsole(file != nullptr ? Modo::kRigaFile : Modo::kRiga);
  Letti l;
  l.tipo = file != nullptr ? leggirigacompletata(kConsoleDiRighe, *file, dove, quanti, l.n)
                           : leggiinriga(dove, quanti, nullptr, l.n);
  if (l.tipo != Letti::kByte) l.n = 0;
  modoconsole(Modo::kTrovato);
  return l;
}

/// Fills rigautf8 from the next console read, unless it still holds bytes;
/// the read is of a file name's line with `file`.
Letti::Tipo leggirigaconsole(const RigaFile* file) {
  while (rigapos == rigalen) {
    DWORD inizio = 0;
    if (altoriga != 0) larghiriga[inizio++] = altoriga;
    Letti l = leggicaratteri(larghiriga + inizio, kLarghiRiga, file);
    if (l.tipo != Letti::kByte) {
      altoriga = 0;  // a read broken off threw the typed text away
      return l.tipo;
    }
    DWORD n = inizio + static_cast<DWORD>(l.n);
    altoriga = IS_HIGH_SURROGATE(larghiriga[n - 1]) ? larghiriga[--n] : 0;
    if (n == 0) continue;
    int b = WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<const wchar_t*>(larghiriga),
                                static_cast<int>(n), rigautf8,
                                sizeof rigautf8, nullptr, nullptr);
    rigapos = 0;
    rigalen = b > 0 ? static_cast<std::size_t>(b) : 0;
  }
  return Letti::kByte;
}

Letti leggidallaconsole(char* dati, std::size_t n, const RigaFile* file = nullptr) {
  Letti l;
  l.tipo = leggirigaconsole(file);
  if (l.tipo != Letti::kByte) return l;
  std::size_t k = rigalen - rigapos < n ? rigalen - rigapos : n;
  // Never past a line end, even should one read bring more than a line:
  // a key read may come next, and it does not look in the console layer's
  // buffer.
  const void* fine = std::memchr(rigautf8 + rigapos, '\n', k);
  if (fine != nullptr) k = static_cast<const char*>(fine) - (rigautf8 + rigapos) + 1;
  std::memcpy(dati, rigautf8 + rigapos, k);
  rigapos += k;
  l.n = k;
  return l;
}

Letti leggirigafileconsole(char* dati, std::size_t n, const RigaFile& r) {
  if (n == 0) return Letti{};
  return leggidallaconsole(dati, n, &r);
}

Letti leggigrezzo(char* dati, std::size_t n) {
  Letti l;
  DWORD letti = 0;
  DWORD chiesti = n > (1u << 30) ? (1u << 30) : static_cast<DWORD>(n);
  if (ReadFile(ingresso, dati, chiesti, &letti, nullptr) || GetLastError() == ERROR_MORE_DATA)
    l.n = letti;
  if (l.n > 0) l.tipo = Letti::kByte;
  return l;
}

// ---- keys ----

/// Waits for the next key event that is a key, in key mode.
Tasto prossimotasto() {
  for (;;) {
    INPUT_RECORD r;
    DWORD letti = 0;
    SetLastError(0);
    BOOL ok = ReadConsoleInputW(ingresso, &r, 1, &letti);
    if (interrotta(ok, letti)) continue;
    if (!ok || letti == 0) {
      Tasto fine;
      fine.tipo = Tasto::kFine;
      return fine;
    }
    if (r.EventType != KEY_EVENT) continue;
    Tasto t = tastodievento(r.Event.KeyEvent);
    if (t.tipo == Tasto::kNessuno) continue;
    t.volte = r.Event.KeyEvent.wRepeatCount;
    return t;
  }
}

Tasto leggitastoconsole() {
  modoconsole(Modo::kTasto);
  Tasto t = prossimotasto();
  modoconsole(Modo::kTrovato);
  return t;
}

/// Clears the screen through the console API, as "cls" does: the whole
/// screen buffer blank in its attributes, the cursor at its top left.  A
/// console may take the mode for escape sequences and still print them as
/// text (Wine's window console does), so they are never asked for.
void pulisciconsole() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(uscita, &info)) return;
  DWORD celle = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  DWORD scritte;
  COORD origine = {0, 0};
  FillConsoleOutputCharacterW(uscita, L' ', celle, origine, &scritte);
  FillConsoleOutputAttribute(uscita, info.wAttributes, celle, origine, &scritte);
  SetConsoleCursorPosition(uscita, origine);
}

// ---- output ----

/// UTF-16 units of one WriteConsoleW: every screen fits in one.
const std::size_t kLarghiUscita = 16 * 1024;
wchar_t larghiuscita[kLarghiUscita];

void scrivilarghi(const wchar_t* p, DWORD n) {
  while (n > 0) {
    DWORD scritti = 0;
    if (!WriteConsoleW(uscita, p, n, &scritti, nullptr) || scritti == 0) return;
    p += scritti;
    n -= scritti;
  }
}

/// How many of the `n` UTF-8 bytes at `p` to convert at once: at most
/// `massimo`, cut before a character that would not fit whole.
std::size_t pezzoutf8(const char* p, std::size_t n, std::size_t massimo) {
  if (n <= massimo) return n;
  std::size_t k = inizioultimo(reinterpret_cast<const unsigned char*>(p), massimo + 1);
  return k > 0 ? k : massimo;
}

void scrivisullaconsole(const char* dati, std::size_t n) {
  while (n > 0) {
    std::size_t k = pezzoutf8(dati, n, kLarghiUscita);
    int w = MultiByteToWideChar(CP_UTF8, 0, dati, static_cast<int>(k), larghiuscita,
                                static_cast<int>(kLarghiUscita));
    if (w <= 0) return;
    scrivilarghi(larghiuscita, static_cast<DWORD>(w));
    dati += k;
    n -= k;
  }
}

void scrivigrezzo(const char* dati, std::size_t n) {
  while (n > 0) {
    DWORD scritti = 0;
    DWORD chiesti = n > (1u << 30) ? (1u << 30) : static_cast<DWORD>(n);
    if (!WriteFile(uscita, dati, chiesti, &scritti, nullptr) || scritti == 0) return;
    dati += scritti;
    n -= scritti;
  }
}

}  // namespace

Piattaforma avviapiattaforma() {
  static bool avviata = false;
  if (!avviata) InitializeCriticalSection(&guardiamodi);
  _setmode(0, _O_BINARY);
  _setmode(1, _O_BINARY);
  ingresso = GetStdHandle(STD_INPUT_HANDLE);
  uscita = GetStdHandle(STD_OUTPUT_HANDLE);
  ingressotty = GetConsoleMode(ingresso, &modoingresso) != 0;
  uscitatty = GetConsoleMode(uscita, &modouscita) != 0;
  if (!avviata) {
    std::atexit(allafine);
    SetConsoleCtrlHandler(gestorectrl, TRUE);
  }
  avviata = true;
  Piattaforma p;
  p.ingressoterminale = ingressotty;
  p.uscitaterminale = uscitatty;
  p.righeacaratteri = ingressotty;
  p.caratteri.fineingresso = 0x1A;
  if (ingressotty) p.leggitastonativo = leggitastoconsole;
  // A completed name is written where the line is echoed.
  if (ingressotty && uscitatty) p.leggirigacompletando = leggirigafileconsole;
  if (uscitatty) p.pulisci = pulisciconsole;
  return p;
}

Letti leggiingresso(char* dati, std::size_t n) {
  if (n == 0) return Letti{};
  return ingressotty ? leggidallaconsole(dati, n) : leggigrezzo(dati, n);
}

// The console edits lines and hands over whole ones, and keys come from
// the key read: nothing ever waits for the bytes of one key.
bool attendiingresso(int) { return false; }

void scriviuscita(const char* dati, std::size_t n) {
  if (uscitatty) scrivisullaconsole(dati, n);
  else scrivigrezzo(dati, n);
}

// The modes are given back at exit, as on every way out: no bytes end them.
void chiudiconsole(const char* dati, std::size_t n) {
  if (n > 0) scriviuscita(dati, n);
}
