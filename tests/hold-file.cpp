// Another program that holds a file open, as a backup tool, a sync tool or
// an editor may: opens the file named by its first argument for reading and
// writing, writes one byte to standard output once it holds it, and lets it
// go when its standard input ends.  The second argument says how:
//   nessuna  shares it with nobody (share mode 0), the default;
//   lettura  lets others read it but not write it (FILE_SHARE_READ), as
//            office programs and editors do;
//   tra MS   takes it between two opens of another program: writes its byte
//            at once, watches the file with opens of its own (each let go
//            at once) until it has seen someone else keep it open for MS
//            milliseconds on end (its own opens refused all along), and
//            takes it, with share mode 0, as soon as that one lets it go.
// Windows only.

#include <cstdlib>

#include <windows.h>

namespace {

HANDLE apri(const wchar_t* nome, DWORD condivisione) {
  return CreateFileW(nome, GENERIC_READ | GENERIC_WRITE, condivisione, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

/// Milliseconds from some fixed moment.
double adesso() {
  LARGE_INTEGER frequenza, contatore;
  QueryPerformanceFrequency(&frequenza);
  QueryPerformanceCounter(&contatore);
  return static_cast<double>(contatore.QuadPart) * 1000.0 / static_cast<double>(frequenza.QuadPart);
}

/// Takes `nome` as soon as someone else who kept it open for `durata` ms on
/// end lets it go; gives up after 60 s.
HANDLE prenditra(const wchar_t* nome, double durata) {
  double inizio = adesso(), rifiutatodal = -1;
  bool visto = false;  // someone else has kept it open long enough
  while (adesso() - inizio < 60000) {
    HANDLE h = apri(nome, 0);
    if (h == INVALID_HANDLE_VALUE) {
      if (GetLastError() != ERROR_SHARING_VIOLATION) return h;
      if (rifiutatodal < 0) rifiutatodal = adesso();
      visto = visto || adesso() - rifiutatodal >= durata;
      continue;
    }
    if (visto) return h;
    CloseHandle(h);  // let it be opened
    rifiutatodal = -1;
  }
  return INVALID_HANDLE_VALUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2 || argc > 4) return 2;
  const wchar_t* modo = argc >= 3 ? argv[2] : L"nessuna";
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD n;
  HANDLE file = INVALID_HANDLE_VALUE;
  if (lstrcmpW(modo, L"tra") == 0) {
    int durata = argc == 4 ? _wtoi(argv[3]) : 0;
    WriteFile(output, "1", 1, &n, nullptr);
    file = prenditra(argv[1], durata);
  } else {
    file = apri(argv[1], lstrcmpW(modo, L"lettura") == 0 ? FILE_SHARE_READ : 0);
    if (file != INVALID_HANDLE_VALUE) WriteFile(output, "1", 1, &n, nullptr);
  }
  if (file == INVALID_HANDLE_VALUE) return 1;
  char c;
  while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), &c, 1, &n, nullptr) && n > 0) {
  }
  CloseHandle(file);
  return 0;
}
