// The command line's answers, the same on every platform: the usage text,
// the version, and the refusal of anything else.

#include "arguments.h"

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
    "what you type followed by .txt, in ";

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
    std::string mostrato = testoesterno(ignoto->data(), ignoto->size());
    scrivistandard(true, "velmora: unknown argument '" + mostrato +
                             "'\nTry 'velmora --help'.\n");
    return 2;
  }
  if (aiuto(a[0])) {
    scrivistandard(false, std::string(kUso) + kCartellaPiattaforma + "\n" + kOpzioniPiattaforma +
                              "\n" + kManualePiattaforma);
  } else {
    scrivistandard(false, "velmora " VELMORA_VERSIONE "\n");
  }
  return 0;
}
