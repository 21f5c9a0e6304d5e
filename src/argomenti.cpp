#include "argomenti.h"

#include "utf8.h"

#ifndef VELMORA_VERSIONE
#error "VELMORA_VERSIONE, the project's version, comes from the build"
#endif

namespace {

const char kUso[] =
    "Usage: velmora\n"
    "\n"
    "Velmora keeps lists of employees (first name, surname, salary) in plain\n"
    "text files, from an interactive console menu in Italian. It takes no\n"
    "arguments: everything is chosen from the menu. A data file is named by\n"
    "what you type followed by .txt, in the current directory.\n"
    "\n";

/// `a` as it may be shown in a message: what would drive the terminal or
/// reorder the text after it is one "?", as in every text from outside.
std::string mostrabile(const std::string& a) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(a.data());
  std::string s;
  for (std::size_t i = 0; i < a.size();) {
    bool come;
    std::size_t n = pezzoesterno(p + i, a.size() - i, come);
    if (come) s.append(a, i, n);
    else s += '?';
    i += n;
  }
  return s;
}

bool aiuto(const std::string& a) {
  return a == "--help" || a == "-h" || (kAiutoPiattaforma != nullptr && a == kAiutoPiattaforma);
}

}  // namespace

int rispondiargomenti(int argc, char** argv) {
  if (argc <= 1) return -1;
  std::vector<std::string> a = argomentiutf8(argc, argv);
  if (a.empty()) return -1;
  // One option alone is understood; after it, any argument is one too many.
  bool opzione = aiuto(a[0]) || a[0] == "--version";
  const std::string* ignoto = !opzione ? &a[0] : a.size() > 1 ? &a[1] : nullptr;
  if (ignoto != nullptr) {
    scrivistandard(true, "velmora: unknown argument '" + mostrabile(*ignoto) +
                             "'\nTry 'velmora --help'.\n");
    return 2;
  }
  if (aiuto(a[0])) {
    scrivistandard(false, std::string(kUso) + kOpzioniPiattaforma + "\n" + kManualePiattaforma);
  } else {
    scrivistandard(false, "velmora " VELMORA_VERSIONE "\n");
  }
  return 0;
}
