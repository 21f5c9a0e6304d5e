// Windows' device names, which are never data files there.

#include <cctype>
#include <cstring>
#include <string>

#include "filesystem-devices.h"

// Worked example: "C:\dir\com1.txt" yields the component "com1.txt", then the base "com1" and
// "COM1", and its suffix "1" makes it a device; "LPT10" has the suffix "10" and is not one.
bool nomedispositivo(const char* nomefile) {
  const char* componente = nomefile;
  if (std::isalpha(static_cast<unsigned char>(nomefile[0])) && nomefile[1] == ':')
    componente = nomefile + 2;
  for (const char* c = componente; *c != '\0'; ++c)
    if (*c == '\\' || *c == '/') componente = c + 1;
  // The cut at the first "." or ":" makes "nul.txt" and "con:x" test as "nul" and "con".
  std::string base(componente, std::strcspn(componente, ".:"));
  while (!base.empty() && (base.back() == ' ' || base.back() == '.')) base.pop_back();
  for (char& c : base)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (const char* nome : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
    if (base == nome) return true;
  // Fewer than four characters cannot hold COM or LPT with a suffix.
  if (base.size() < 4 || (base.compare(0, 3, "COM") != 0 && base.compare(0, 3, "LPT") != 0))
    return false;
  std::string numero = base.substr(3);
  // Only one ASCII digit, or one of these three two-byte sequences, completes the name.
  return (numero.size() == 1 && numero[0] >= '0' && numero[0] <= '9') ||
         numero == "\xC2\xB9" || numero == "\xC2\xB2" || numero == "\xC2\xB3";
}
