// The command line on Windows: the arguments of the wide command line, split
// by the C runtime's own rules and converted to UTF-8, so that a name beyond
// the ANSI code page arrives whole.  In a console the texts are written as
// characters; to a file or a pipe as their UTF-8 bytes, as on POSIX.

#include <windows.h>

#include "arguments.h"

// The C runtime's wide counterpart of the arguments it hands to main
// (msvcrt.dll, and MinGW-w64's runtime over the UCRT).
struct InfoAvvio {
  int nuovomodo;
};
extern "C" int __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** ambiente, int espandi,
                              InfoAvvio* info);

const char* const kAiutoPiattaforma = "/?";
// Started with a double click, Velmora's current folder is its own.
const char kCartellaPiattaforma[] =
    "the folder Velmora was started in\n"
    "(with a double click, the folder that holds velmora.exe).\n";
const char kOpzioniPiattaforma[] =
    "  -h, --help, /?   show this text and exit\n"
    "  --version        show the version and exit\n";
// The zip unpacks into one folder that holds velmora.exe and its texts.
const char kManualePiattaforma[] =
    "The manual: README.md, beside velmora.exe (any text editor opens it)\n";

namespace {

std::string utf8(const wchar_t* larga) {
  int n = WideCharToMultiByte(CP_UTF8, 0, larga, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return std::string();
  std::string s(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, larga, -1, &s[0], n, nullptr, nullptr);
  s.pop_back();  // the NUL
  return s;
}

}  // namespace

std::vector<std::string> argomentiutf8(int, char**) {
  int argc = 0;
  wchar_t** argv = nullptr;
  wchar_t** ambiente = nullptr;
  InfoAvvio info = {0};
  std::vector<std::string> a;
  if (__wgetmainargs(&argc, &argv, &ambiente, 0, &info) < 0 || argv == nullptr) return a;
  for (int i = 1; i < argc; ++i) a.push_back(utf8(argv[i]));
  return a;
}

void scrivistandard(bool errore, const std::string& testo) {
  HANDLE h = GetStdHandle(errore ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  DWORD modo;
  if (GetConsoleMode(h, &modo)) {
    int n = MultiByteToWideChar(CP_UTF8, 0, testo.data(), static_cast<int>(testo.size()), nullptr, 0);
    std::wstring largo(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, testo.data(), static_cast<int>(testo.size()), &largo[0], n);
    for (DWORD fatti = 0, scritti = 0; fatti < largo.size(); fatti += scritti) {
      if (!WriteConsoleW(h, largo.data() + fatti, static_cast<DWORD>(largo.size() - fatti), &scritti,
                         nullptr) || scritti == 0)
        return;
    }
    return;
  }
  for (DWORD fatti = 0, scritti = 0; fatti < testo.size(); fatti += scritti) {
    if (!WriteFile(h, testo.data() + fatti, static_cast<DWORD>(testo.size() - fatti), &scritti,
                   nullptr) || scritti == 0)
      return;
  }
}
