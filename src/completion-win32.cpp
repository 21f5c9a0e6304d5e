// Tab's completion of a file name in a Windows console's own line read.

#include "completion-win32.h"

#include <cstring>

#include "completion.h"

namespace {

/// True when a key with a character waits in the console's input behind
/// the Tab that ended a read: it came with more text, as a paste does.
bool tastoinattesa(HANDLE ingresso) {
  INPUT_RECORD r[16];
  DWORD n = 0;
  if (!PeekConsoleInputW(ingresso, r, 16, &n)) return false;
  for (DWORD i = 0; i < n; ++i) {
    const KEY_EVENT_RECORD& k = r[i].Event.KeyEvent;
    if (r[i].EventType == KEY_EVENT && k.bKeyDown && k.uChar.UnicodeChar != 0) return true;
  }
  return false;
}

/// Blanks the console's echo of a line of `n` units, from `inizio` on,
/// and puts the cursor there.  A unit takes two cells at most (a wide
/// character, a control shown as ^X); the line is the last thing on the
/// screen, so blanking a little more harms nothing.
void cancellaeco(HANDLE uscita, COORD inizio, DWORD n) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(uscita, &info)) return;
  DWORD resto = static_cast<DWORD>(info.dwSize.Y - inizio.Y) * static_cast<DWORD>(info.dwSize.X) -
                static_cast<DWORD>(inizio.X);
  DWORD celle = 2 * n + 8;
  DWORD scritte;
  FillConsoleOutputCharacterW(uscita, L' ', celle < resto ? celle : resto, inizio, &scritte);
  SetConsoleCursorPosition(uscita, inizio);
}

/// Key events that the console's input can hold back behind a Tab while
/// Velmora puts its cursor back: more than this waiting (a long paste) and
/// the cursor stays at the line's end.
const DWORD kEventiInAttesa = 256;

/// One Left key event, pressed or released.
INPUT_RECORD sinistra(BOOL giu) {
  INPUT_RECORD r = {};
  r.EventType = KEY_EVENT;
  KEY_EVENT_RECORD& k = r.Event.KeyEvent;
  k.bKeyDown = giu;
  k.wRepeatCount = 1;
  k.wVirtualKeyCode = VK_LEFT;
  // The Left arrow's scan code on PC keyboards (E0 4B, hence ENHANCED_KEY):
  // looking it up would bring in user32.dll, which Velmora does not need.
  k.wVirtualScanCode = 0x4B;
  k.dwControlKeyState = ENHANCED_KEY;
  return r;
}

/// Before the read that goes on after a Tab in the middle of the line,
/// which starts with the cursor at the end of its initial characters: Left
/// key events, `indietro` presses, bring it back where the Tab left it.
/// WriteConsoleInputW puts events behind those already waiting, so these
/// are read out first and written back behind the Left keys.
void cursoreindietro(HANDLE ingresso, DWORD indietro) {
  if (indietro == 0) return;
  DWORD inattesa = 0;
  if (!GetNumberOfConsoleInputEvents(ingresso, &inattesa) || inattesa > kEventiInAttesa) return;
  static INPUT_RECORD eventi[2 * kLarghiRiga + kEventiInAttesa];
  if (indietro > kLarghiRiga) indietro = kLarghiRiga;
  DWORD n = 0;
  for (DWORD i = 0; i < indietro; ++i) {
    eventi[n++] = sinistra(TRUE);
    eventi[n++] = sinistra(FALSE);
  }
  DWORD letti = 0;
  if (inattesa > 0 && !ReadConsoleInputW(ingresso, eventi + n, inattesa, &letti)) letti = 0;
  n += letti;
  DWORD scritti = 0;
  WriteConsoleInputW(ingresso, eventi, n, &scritti);
}

/// What a Tab does to the line `digitato` when it is at the line's end:
/// the line it leaves (completed, or as it was), and into `elenco` the
/// listing when it comes right after a Tab, with several candidates and
/// nothing more to add, whether or not that Tab added text.
std::string completatab(const std::string& digitato, LineaFile& l, std::string& elenco) {
  bool secondo = l.tabvuoto && l.testovuoto == digitato;
  l.tabvuoto = false;
  Completamento c = completa(digitato.data(), digitato.size(), l.riga->capacita, true);
  if (c.nomi.empty()) return digitato;
  l.tabvuoto = true;
  l.testovuoto = c.testo;
  if (c.testo != digitato) return c.testo;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (secondo && c.nomi.size() > 1 && GetConsoleScreenBufferInfo(l.uscita, &info))
    elenco = elencocandidati(c.nomi, static_cast<std::size_t>(info.dwSize.X));
  return digitato;
}

}  // namespace

void avvialineafile(LineaFile& l, const RigaFile* r, HANDLE ingresso, HANDLE uscita,
                    void (*scrivi)(const char* dati, std::size_t n)) {
  l.riga = r;
  l.ingresso = ingresso;
  l.uscita = uscita;
  l.scrivi = scrivi;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(uscita, &info)) l.inizio = info.dwCursorPosition;
}

DWORD completadopotab(wchar_t* dove, DWORD letti, DWORD quanti, LineaFile& l) {
  DWORD tab = 0;
  while (dove[tab] != kTab) ++tab;
  bool infondo = tab == letti - 1 && !tastoinattesa(l.ingresso);
  DWORD n = letti - 1;
  for (DWORD i = tab; i < n; ++i) dove[i] = dove[i + 1];  // the Tab is never text
  char utf8[3 * kLarghiRiga + 1];
  int k = WideCharToMultiByte(CP_UTF8, 0, dove, static_cast<int>(n), utf8, sizeof utf8, nullptr,
                              nullptr);
  std::string digitato(utf8, k > 0 ? static_cast<std::size_t>(k) : 0);
  std::string elenco;
  std::string nuovo = infondo ? completatab(digitato, l, elenco) : digitato;
  if (!infondo) l.tabvuoto = false;
  wchar_t largo[kLarghiRiga];
  int w = 0;
  if (nuovo != digitato)
    w = MultiByteToWideChar(CP_UTF8, 0, nuovo.data(), static_cast<int>(nuovo.size()), largo,
                            static_cast<int>(quanti - 1));
  if (w > 0) {
    std::memcpy(dove, largo, static_cast<std::size_t>(w) * sizeof(wchar_t));
    n = static_cast<DWORD>(w);
  } else {
    nuovo = digitato;  // the line as it came, units and all
  }
  cancellaeco(l.uscita, l.inizio, letti);
  if (!elenco.empty()) {
    std::string sotto = nuovo + "\n" + elenco + l.riga->prompt;
    l.scrivi(sotto.data(), sotto.size());
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(l.uscita, &info)) l.inizio = info.dwCursorPosition;
  }
  l.scrivi(nuovo.data(), nuovo.size());
  // A Tab in the middle of the line does nothing: the cursor goes back
  // there, by one Left for each character after it.
  DWORD indietro = 0;
  if (!infondo)
    for (DWORD i = tab; i < n; ++i)
      if (!IS_LOW_SURROGATE(dove[i])) ++indietro;
  cursoreindietro(l.ingresso, indietro);
  return n;
}
