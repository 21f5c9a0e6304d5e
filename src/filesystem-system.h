// The system calls themselves, one for each call of filesystem-calls.h, made
// by filesystem-system-posix.cpp and filesystem-system-win32.cpp, and the
// byte that every lock is on.

#ifndef VELMORA_FILESYSTEM_SYSTEM_H_
#define VELMORA_FILESYSTEM_SYSTEM_H_

#include <cstddef>
#include <cstdint>

#include "filesystem-types.h"

#ifdef _WIN32
struct _WIN32_FIND_DATAW;  // WIN32_FIND_DATAW, spelt without pulling in <windows.h>
#endif

/// The byte that every Velmora locks, on every platform: far past any data,
/// so that the lock never holds up a reader (a Windows byte-range lock is
/// mandatory), and the byte Windows locks, so that Velmoras on Windows and on
/// POSIX systems, and the shares between them, see one another's locks.
constexpr std::uint64_t kByteLucchetto = std::uint64_t{1} << 62;

long sistemascrivi(maniglia file, const char* dati, std::size_t n);
bool sistemasincronizza(maniglia file);
bool sistematronca(maniglia file, std::uint64_t dimensione);
bool sistemachiudi(maniglia file);
long sistemaleggi(maniglia file, char* dati, std::size_t n, std::uint64_t dove);
long sistemaleggiavanti(maniglia file, char* dati, std::size_t n);
bool sistemasincronizzacartella(const char* nomefile);
bool sistemablocca(maniglia file, bool diprocesso);
void sistemasblocca(maniglia file, bool diprocesso);

#ifdef _WIN32
maniglia sistemaapri(const wchar_t* percorso, unsigned long accesso,
                     unsigned long disposizione, unsigned long attributi);
maniglia sistemacerca(const wchar_t* percorso, _WIN32_FIND_DATAW* voce, bool grande);
#else
int sistemaapri(const char* nomefile, int modo);
#endif

#endif  // VELMORA_FILESYSTEM_SYSTEM_H_
