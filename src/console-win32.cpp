// The console on Windows.  In a console, lines come from ReadConsoleW in the
// console's own line mode, keys from ReadConsoleInputW, and output goes out
// through WriteConsoleW, each converted from or to UTF-8, so that what is
// typed and shown does not depend on the console's code page.  Piped, the
// standard handles carry raw bytes both ways.

#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "console-platform.h"
#include "console.h"

namespace {

HANDLE ingresso = INVALID_HANDLE_VALUE;
HANDLE uscita = INVALID_HANDLE_VALUE;
bool ingressotty = false;
bool uscitatty = false;
/// The console modes found at start, restored on every way out.
DWORD modoingresso = 0;
DWORD modouscita = 0;
/// Output escape sequences are on, so the escape bytes clear the screen.
bool sequenze = false;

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

// ---- lines ----

/// UTF-16 units taken by one console read.
const DWORD kLarghiRiga = 1024;
wchar_t larghiriga[kLarghiRiga + 1];  // one more for a held-back high surrogate
/// The UTF-8 form of one console read: bytes of one line at most.
char rigautf8[3 * (kLarghiRiga + 1)];
std::size_t rigapos = 0, rigalen = 0;
/// A high surrogate that ended a read; its low half comes with the next.
wchar_t altoriga = 0;

/// True when a console read returned nothing because Ctrl+C or Ctrl+Break
/// broke it off: the read is made again, and the control handler decides.
bool interrotta(BOOL ok, DWORD letti) {
  return (!ok || letti == 0) && GetLastError() == ERROR_OPERATION_ABORTED;
}

/// Reads console characters into `dove`; returns how many, 0 at the end of
/// input or on a failure.
DWORD leggicaratteri(wchar_t* dove, DWORD quanti) {
  for (;;) {
    DWORD letti = 0;
    SetLastError(0);
    BOOL ok = ReadConsoleW(ingresso, dove, quanti, &letti, nullptr);
    if (interrotta(ok, letti)) continue;
    return ok ? letti : 0;
  }
}

/// Fills rigautf8 from the next console read.  False at the end of input.
bool leggirigaconsole() {
  while (rigapos == rigalen) {
    DWORD inizio = 0;
    if (altoriga != 0) larghiriga[inizio++] = altoriga;
    DWORD letti = leggicaratteri(larghiriga + inizio, kLarghiRiga);
    if (letti == 0) return false;
    DWORD n = inizio + letti;
    altoriga = IS_HIGH_SURROGATE(larghiriga[n - 1]) ? larghiriga[--n] : 0;
    if (n == 0) continue;
    int b = WideCharToMultiByte(CP_UTF8, 0, larghiriga, static_cast<int>(n), rigautf8,
                                sizeof rigautf8, nullptr, nullptr);
    rigapos = 0;
    rigalen = b > 0 ? static_cast<std::size_t>(b) : 0;
  }
  return true;
}

std::size_t leggidallaconsole(char* dati, std::size_t n) {
  if (!leggirigaconsole()) return 0;
  std::size_t k = rigalen - rigapos < n ? rigalen - rigapos : n;
  // Never past a line end, even should one read bring more than a line:
  // a key read may come next, and it does not look in the console layer's
  // buffer.
  const void* fine = std::memchr(rigautf8 + rigapos, '\n', k);
  if (fine != nullptr) k = static_cast<const char*>(fine) - (rigautf8 + rigapos) + 1;
  std::memcpy(dati, rigautf8 + rigapos, k);
  rigapos += k;
  return k;
}

std::size_t leggigrezzo(char* dati, std::size_t n) {
  DWORD letti = 0;
  DWORD chiesti = n > (1u << 30) ? (1u << 30) : static_cast<DWORD>(n);
  if (ReadFile(ingresso, dati, chiesti, &letti, nullptr)) return letti;
  return GetLastError() == ERROR_MORE_DATA ? letti : 0;
}

// ---- keys ----

/// What a console event is when it is no key at all.
const int kNessuno = -3;
/// The keys still owed by the repeat count of the last key event.
unsigned ripetuti = 0;
int ultimotasto = 0;
/// The high surrogate of a character whose low half is the next event.
wchar_t altotasto = 0;

bool modificatore(WORD vk) {
  switch (vk) {
    case VK_SHIFT: case VK_CONTROL: case VK_MENU:
    case VK_LSHIFT: case VK_RSHIFT: case VK_LCONTROL: case VK_RCONTROL:
    case VK_LMENU: case VK_RMENU: case VK_LWIN: case VK_RWIN:
    case VK_CAPITAL: case VK_NUMLOCK: case VK_SCROLL:
      return true;
    default:
      return false;
  }
}

/// A keypad key, in either state of Num Lock.
bool tastierino(WORD vk, DWORD stato) {
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return true;
  if (stato & ENHANCED_KEY) return false;  // the arrow and editing keys apart
  switch (vk) {
    case VK_INSERT: case VK_END: case VK_DOWN: case VK_NEXT: case VK_LEFT:
    case VK_CLEAR: case VK_RIGHT: case VK_HOME: case VK_UP: case VK_PRIOR:
      return true;
    default:
      return false;
  }
}

/// A key-down with no character that only prepares one: a digit of an
/// Alt+keypad entry (its character comes on the release of Alt), or a dead
/// key (its character comes with the next key).
bool preparacarattere(const KEY_EVENT_RECORD& k) {
  WORD vk = k.wVirtualKeyCode;
  bool alt = (k.dwControlKeyState & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
  if (alt && tastierino(vk, k.dwControlKeyState)) return true;
  return (vk >= VK_OEM_1 && vk <= VK_OEM_3) || (vk >= VK_OEM_4 && vk <= VK_OEM_8) ||
         vk == VK_OEM_102;
}

/// The first byte of the UTF-8 form of the character `c`, whose two
/// surrogate halves come as two events.
int primobyte(wchar_t c) {
  if (IS_HIGH_SURROGATE(c)) {
    altotasto = c;
    return kNessuno;
  }
  wchar_t coppia[2] = {c, 0};
  int n = 1;
  if (IS_LOW_SURROGATE(c) && altotasto != 0) {
    coppia[0] = altotasto;
    coppia[1] = c;
    n = 2;
  }
  altotasto = 0;
  char utf8[4];  // a lone surrogate becomes U+FFFD
  if (WideCharToMultiByte(CP_UTF8, 0, coppia, n, utf8, sizeof utf8, nullptr, nullptr) <= 0)
    return kNessuno;
  return static_cast<unsigned char>(utf8[0]);
}

int tastodicarattere(wchar_t c) {
  if (c == 0x04 || c == 0x1A) return -2;  // Ctrl+D, Ctrl+Z: the end of input
  // Ctrl+C that reached the input anyway: the control handler ends Velmora,
  // or Ctrl+C is ignored; either way no key.
  if (c == 0x03) return kNessuno;
  return primobyte(c);
}

/// The key that `k` is: its first byte, 0 for a key with no character, -2
/// at the end of input, kNessuno when it is no key.
int tastodievento(const KEY_EVENT_RECORD& k) {
  wchar_t c = k.uChar.UnicodeChar;
  if (!k.bKeyDown) return k.wVirtualKeyCode == VK_MENU && c != 0 ? tastodicarattere(c) : kNessuno;
  if (modificatore(k.wVirtualKeyCode) || k.wVirtualKeyCode == VK_CANCEL) return kNessuno;
  if (c == 0) return preparacarattere(k) ? kNessuno : 0;
  const DWORD alt = LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED;
  const DWORD ctrl = LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED;
  // Alt+key names nothing, as in a terminal, where Alt prefixes the key with
  // ESC.  AltGr, which types characters, comes as Ctrl+Alt.
  if ((k.dwControlKeyState & alt) && !(k.dwControlKeyState & ctrl))
    return 0;
  return tastodicarattere(c);
}

/// Waits for the next key event that is a key.
int prossimotasto() {
  for (;;) {
    INPUT_RECORD r;
    DWORD letti = 0;
    SetLastError(0);
    BOOL ok = ReadConsoleInputW(ingresso, &r, 1, &letti);
    if (interrotta(ok, letti)) continue;
    if (!ok || letti == 0) return -2;
    if (r.EventType != KEY_EVENT) continue;
    int c = tastodievento(r.Event.KeyEvent);
    if (c == kNessuno) continue;
    WORD volte = r.Event.KeyEvent.wRepeatCount;
    ripetuti = c >= 0 && volte > 1 ? volte - 1u : 0;
    ultimotasto = c;
    return c;
  }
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
  std::size_t k = massimo;
  for (int i = 0; i < 3 && k > 0 && (static_cast<unsigned char>(p[k]) & 0xC0) == 0x80; ++i) --k;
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

void avviapiattaforma() {
  static bool avviata = false;
  if (!avviata) InitializeCriticalSection(&guardiamodi);
  _setmode(0, _O_BINARY);
  _setmode(1, _O_BINARY);
  ingresso = GetStdHandle(STD_INPUT_HANDLE);
  uscita = GetStdHandle(STD_OUTPUT_HANDLE);
  ingressotty = GetConsoleMode(ingresso, &modoingresso) != 0;
  uscitatty = GetConsoleMode(uscita, &modouscita) != 0;
  if (uscitatty)
    sequenze = SetConsoleMode(uscita, modouscita | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
  if (!avviata) {
    std::atexit(allafine);
    SetConsoleCtrlHandler(gestorectrl, TRUE);
  }
  avviata = true;
}

bool ingressoterminale() { return ingressotty; }
bool uscitaterminale() { return uscitatty; }

std::size_t leggiingresso(char* dati, std::size_t n) {
  if (n == 0) return 0;
  return ingressotty ? leggidallaconsole(dati, n) : leggigrezzo(dati, n);
}

// The console edits lines and hands over whole ones, and keys come from
// tastonativo: nothing ever waits for the bytes of one key.
bool attendiingresso(int) { return false; }

void scriviuscita(const char* dati, std::size_t n) {
  if (uscitatty) scrivisullaconsole(dati, n);
  else scrivigrezzo(dati, n);
}

void entramodotasto() {
  const DWORD via = ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT;
  // Processed input stays on, so that Ctrl+C reaches the control handler.
  if (ingressotty) impostamodo(ingresso, (modoingresso & ~via) | ENABLE_PROCESSED_INPUT);
}

void escimodotasto() {
  if (ingressotty) impostamodo(ingresso, modoingresso);
}

void entramodoriga() {
  // Keys still owed by a repeat count were typed before this line began:
  // they go with the key read they came from, not into the line.
  ripetuti = 0;
  altotasto = 0;
  const DWORD su = ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT;
  // Without virtual-terminal input, so that arrows edit the line instead of
  // typing escape sequences into it.
  if (ingressotty)
    impostamodo(ingresso, (modoingresso & ~ENABLE_VIRTUAL_TERMINAL_INPUT) | su);
}

void escimodoriga() {
  if (ingressotty) impostamodo(ingresso, modoingresso);
}

bool caratterimodifica(int&, int&) { return false; }

unsigned char bytefineriga() { return 0x1A; }

bool righeacaratteri() { return ingressotty; }

int tastonativo() {
  if (!ingressotty) return -1;
  if (ripetuti > 0) {
    --ripetuti;
    return ultimotasto;
  }
  svuotauscita();
  entramodotasto();
  int c = prossimotasto();
  escimodotasto();
  return c;
}

bool pulisciconsolenativa() {
  if (sequenze) return false;
  svuotauscita();
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(uscita, &info)) return true;
  DWORD celle = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  DWORD scritte;
  COORD origine = {0, 0};
  FillConsoleOutputCharacterW(uscita, L' ', celle, origine, &scritte);
  FillConsoleOutputAttribute(uscita, info.wAttributes, celle, origine, &scritte);
  SetConsoleCursorPosition(uscita, origine);
  return true;
}
