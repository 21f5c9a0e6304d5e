// The console on Windows: the console API for keys and clearing, file
// descriptors 0 and 1 in binary mode for the bytes.

#include <climits>
#include <cstdlib>

#include <conio.h>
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
/// The output console's mode before we turned on escape sequences.
DWORD modouscita = 0;
bool sequenze = false;

bool console(HANDLE h) {
  DWORD modo;
  return GetConsoleMode(h, &modo) != 0;
}

void ripristina() {
  if (sequenze) SetConsoleMode(uscita, modouscita);
}

BOOL WINAPI gestorectrl(DWORD) {
  ripristina();
  return FALSE;  // and then the console's own handling
}

}  // namespace

void avviapiattaforma() {
  _setmode(0, _O_BINARY);
  _setmode(1, _O_BINARY);
  ingresso = GetStdHandle(STD_INPUT_HANDLE);
  uscita = GetStdHandle(STD_OUTPUT_HANDLE);
  ingressotty = console(ingresso);
  uscitatty = console(uscita);
  if (uscitatty && GetConsoleMode(uscita, &modouscita))
    sequenze = SetConsoleMode(uscita, modouscita | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
  std::atexit(ripristina);
  SetConsoleCtrlHandler(gestorectrl, TRUE);
}

bool ingressoterminale() { return ingressotty; }
bool uscitaterminale() { return uscitatty; }

std::size_t leggiingresso(char* dati, std::size_t n) {
  int r = _read(0, dati, static_cast<unsigned>(n > INT_MAX ? INT_MAX : n));
  return r > 0 ? static_cast<std::size_t>(r) : 0;
}

// Keys in a console come from _getch, so nothing waits for the bytes of one.
bool attendiingresso(int) { return false; }

void scriviuscita(const char* dati, std::size_t n) {
  while (n > 0) {
    int r = _write(1, dati, static_cast<unsigned>(n > INT_MAX ? INT_MAX : n));
    if (r <= 0) return;
    dati += r;
    n -= static_cast<std::size_t>(r);
  }
}

void entramodotasto() {}
void escimodotasto() {}

int tastonativo() {
  svuotauscita();
  int c = _getch();
  if (c == 0 || c == 0xE0) {
    _getch();  // the second byte of a key that sends no character
    return c;
  }
  if (c == 3) {  // Ctrl+C, as the console itself ends a program on it
    ripristina();
    ExitProcess(STATUS_CONTROL_C_EXIT);
  }
  return c == 4 ? -2 : c;
}

bool pulisciconsolenativa() {
  if (sequenze) return false;
  svuotauscita();
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(uscita, &info)) return true;
  DWORD celle = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  DWORD scritte;
  COORD origine = {0, 0};
  FillConsoleOutputCharacterA(uscita, ' ', celle, origine, &scritte);
  FillConsoleOutputAttribute(uscita, info.wAttributes, celle, origine, &scritte);
  SetConsoleCursorPosition(uscita, origine);
  return true;
}

void entramodoriga() {}
void escimodoriga() {}

bool caratterimodifica(int&, int&) { return false; }

unsigned char bytefineriga() { return 0x1A; }

bool righeacaratteri() { return false; }
