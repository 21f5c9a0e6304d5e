// The byte-order marks a file may start with, and whether a data file may
// take record lines.

#include "filesystem-bom.h"
#include "filesystem.h"
#include "syscalls.h"

bool trovabomutf16(const unsigned char* p, std::size_t n) {
  return n >= 2 && ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF));
}

bool accettarighe(const char* nomefile, Attesa& a) {
  Maniglia file;
  if (!aprilettura(nomefile, file, a)) return false;
  unsigned char primi[2];
  long r = chiamate.leggi(file, reinterpret_cast<char*>(primi), sizeof primi, 0);
  chiudifile(file);
  return r >= 0 && !trovabomutf16(primi, static_cast<std::size_t>(r));
}
