// The checks of a typed first name or surname, salary and new file's name,
// each with the message it writes when it refuses the entry.

#include "checks.h"

#include <cctype>
#include <cstring>

#include "console.h"
#include "datafile.h"

namespace {

const char kNonConsentiti[] = "\t!!Ci sono caratteri non consentiti.Ripeti!!\n";

bool lettera(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool cifra(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

int rifiuta(const char* messaggio) {
  scrivi(messaggio);
  return 1;
}

}  // namespace

int controllocaratteri(char* testo) {
  if (std::strlen(testo) > kMaxCampo)
    return rifiuta("\t!!Lunghezza nome/cognome troppo lunga.Ripeti!!\n");
  for (char* c = testo; *c != '\0'; ++c) {
    if (*c == ' ') *c = '_';
    else if (!lettera(*c) && *c != '\'') return rifiuta(kNonConsentiti);
  }
  return 0;
}

int controllonumeri(const char* testo) {
  for (const char* c = testo; *c != '\0'; ++c)
    if (!cifra(*c) && *c != '.') return rifiuta(kNonConsentiti);
  return 0;
}

int controllanomefile(const char* testo) {
  for (const char* c = testo; *c != '\0'; ++c)
    if (!lettera(*c) && !cifra(*c) && *c != ' ' && *c != '.')
      return rifiuta("\t!!Ci sono caratteri non consentiti.Ripeti!!\n\t");
  return 0;
}
