// The system calls themselves, one for each call of filesystem-calls.h, made
// by filesystem-system-posix.cpp and filesystem-system-win32.cpp; and the
// lock as the system keeps it: the byte that is locked, and letting it go.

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
bool sistemablocca(maniglia file);

/// Lets go the lock that sistemablocca took on `file`.
void sistemasblocca(maniglia file);

#ifdef _WIN32
maniglia sistemaapri(const wchar_t* percorso, unsigned long accesso,
                     unsigned long disposizione, unsigned long attributi);
maniglia sistemacerca(const wchar_t* percorso, _WIN32_FIND_DATAW* voce, bool grande);
#else
/// Makes every lock from now on a process's record lock (F_SETLK) when
/// `si`, as on a system without open-file locks, so that tests try that
/// path; when not, a lock of the open file (F_OFD_SETLK) where the system
/// has one.  A process's record lock goes with any descriptor of its file
/// that the process closes; the program itself takes that path where the
/// system has no open-file locks, and from the first one that it refuses as
/// unknown (a Linux before 3.15) on.
void impostalucchettodiprocesso(bool si);

/// True when the locks taken are a process's record locks, which go with
/// any descriptor of the file that the process closes.
bool lucchettodiprocesso();
#endif

#endif  // VELMORA_FILESYSTEM_SYSTEM_H_
