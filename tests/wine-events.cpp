// For the Wine smoke test: puts key events into the console's input, as a
// keyboard that Wine's terminal cannot imitate would (repeat counts,
// surrogate pairs, Alt+keypad, lone modifiers), then runs a program in the
// same console.  When it ends, the console's modes must be as they were
// before it started.  Exits with the program's status, or 99 when the
// modes were not restored.
// Usage: wine-events.exe EVENT... -- PROGRAM
//   d,VK,CH,STATE,REPEAT   a key going down (numbers in hex)
//   u,VK,CH,STATE          a key going up
//   t,TEXT                 each ASCII character of TEXT down and up
//   gruppo                 run it in a process group of its own, where
//                          Ctrl+C is ignored

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const int kMaxEventi = 256;
INPUT_RECORD eventi[kMaxEventi];
int quanti = 0;
bool gruppo = false;  // a process group of its own

void tasto(bool giu, unsigned vk, unsigned ch, unsigned stato, unsigned volte) {
  if (quanti == kMaxEventi) return;
  INPUT_RECORD& r = eventi[quanti++];
  r.EventType = KEY_EVENT;
  r.Event.KeyEvent.bKeyDown = giu;
  r.Event.KeyEvent.wRepeatCount = static_cast<WORD>(volte);
  r.Event.KeyEvent.wVirtualKeyCode = static_cast<WORD>(vk);
  r.Event.KeyEvent.wVirtualScanCode = 0;
  r.Event.KeyEvent.uChar.UnicodeChar = static_cast<WCHAR>(ch);
  r.Event.KeyEvent.dwControlKeyState = stato;
}

void testo(const char* t) {
  for (; *t != '\0'; ++t) {
    unsigned c = static_cast<unsigned char>(*t);
    unsigned vk = c == '\r' ? VK_RETURN : (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
    tasto(true, vk, c, 0, 1);
    tasto(false, vk, c, 0, 1);
  }
}

/// Reads one event argument; false when it is not one.
bool evento(const char* a) {
  unsigned vk = 0, ch = 0, stato = 0, volte = 1;
  if (std::strncmp(a, "t,", 2) == 0) {
    testo(a + 2);
    return true;
  }
  if (std::strcmp(a, "gruppo") == 0) {
    gruppo = true;
    return true;
  }
  if (std::sscanf(a, "d,%x,%x,%x,%x", &vk, &ch, &stato, &volte) == 4) {
    tasto(true, vk, ch, stato, volte);
    return true;
  }
  if (std::sscanf(a, "u,%x,%x,%x", &vk, &ch, &stato) == 3) {
    tasto(false, vk, ch, stato, 1);
    return true;
  }
  return false;
}

/// Ctrl+C and Ctrl+Break are for the program under test: this one waits
/// for it to end.
BOOL WINAPI resta(DWORD) { return TRUE; }

}  // namespace

int main(int argc, char** argv) {
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    if (!evento(argv[i])) {
      std::fprintf(stderr, "not an event: %s\n", argv[i]);
      return 2;
    }
  }
  if (i + 1 >= argc) {
    std::fprintf(stderr, "usage: wine-events.exe EVENT... -- PROGRAM\n");
    return 2;
  }
  HANDLE ingresso = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE uscita = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD modoingresso = 0, modouscita = 0;
  GetConsoleMode(ingresso, &modoingresso);
  GetConsoleMode(uscita, &modouscita);
  SetConsoleCtrlHandler(resta, TRUE);
  DWORD scritti = 0;
  if (quanti > 0 && !WriteConsoleInputW(ingresso, eventi, quanti, &scritti)) {
    std::fprintf(stderr, "WriteConsoleInputW failed: %lu\n", GetLastError());
    return 2;
  }
  char comando[1024];
  std::snprintf(comando, sizeof comando, "%s", argv[i + 1]);
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi;
  DWORD opzioni = gruppo ? CREATE_NEW_PROCESS_GROUP : 0;
  if (!CreateProcessA(nullptr, comando, nullptr, nullptr, TRUE, opzioni, nullptr, nullptr, &si,
                      &pi)) {
    std::fprintf(stderr, "cannot run %s: %lu\n", comando, GetLastError());
    return 2;
  }
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD stato = 0;
  GetExitCodeProcess(pi.hProcess, &stato);
  DWORD dopoingresso = 0, dopouscita = 0;
  GetConsoleMode(ingresso, &dopoingresso);
  GetConsoleMode(uscita, &dopouscita);
  if (dopoingresso != modoingresso || dopouscita != modouscita) {
    std::printf("\nMODES NOT RESTORED: input %lx -> %lx, output %lx -> %lx\n", modoingresso,
                dopoingresso, modouscita, dopouscita);
    return 99;
  }
  return static_cast<int>(stato);
}
