// The system calls of the data side, the one place a test can fail them:
// the table `chiamate`, through which the two file-system halves open a
// file, learn what it is and its size, change it, make it durable, lock and
// unlock it, read it, move where it reads, close it, read a folder's entries
// and learn the type of each.  It holds the system's own calls
// (syscalls-posix.cpp, syscalls-win32.cpp); a unit
// test binary's fake (tests/fake-filesystem.cpp) puts its own in their
// place, each of which fails when a test tells it to and otherwise makes the
// real call, so that every failure of a creation, an emptying, an append or
// a lock is tried on the real half.

#ifndef VELMORA_SYSCALLS_H_
#define VELMORA_SYSCALLS_H_

#include <cstddef>
#include <cstdint>

#include "filesystem-types.h"

/// The byte that every Velmora locks, on every platform: far past any data,
/// so that the lock never holds up a reader (a Windows byte-range lock is
/// mandatory), and the byte Windows locks, so that Velmoras on Windows and on
/// POSIX systems, and the shares between them, see one another's locks.
constexpr std::uint64_t kByteLucchetto = std::uint64_t{1} << 62;

#ifdef _WIN32
struct _WIN32_FIND_DATAW;  // WIN32_FIND_DATAW, spelt without pulling in <windows.h>
struct _BY_HANDLE_FILE_INFORMATION;  // BY_HANDLE_FILE_INFORMATION, likewise
#else
#include <sys/stat.h>
#if !defined(__linux__)
#include <dirent.h>
#endif
#endif

/// The calls, one pointer each.
struct ChiamateSistema {
  /// Writes `n` bytes at the end of `file` in one call; returns how many
  /// went out, or -1 on failure.
  long (*scrivi)(Maniglia file, const char* dati, std::size_t n);
  /// Makes what was written to `file` durable.
  bool (*sincronizza)(Maniglia file);
  /// Cuts `file` back to `dimensione` bytes.
  bool (*tronca)(Maniglia file, std::uint64_t dimensione);
  /// Closes `file`; false when the close reports that what was written may
  /// not have reached the file (a network file system, a quota).  `file` is
  /// closed either way.
  bool (*chiudi)(Maniglia file);
  /// Reads up to `n` bytes of `file` at `dove`, leaving where it reads next
  /// alone; returns how many, or -1 on failure.
  long (*leggi)(Maniglia file, char* dati, std::size_t n, std::uint64_t dove);
  /// Reads up to `n` bytes of `file` where it reads next, and moves on past
  /// them; returns how many, 0 at the end, or -1 on failure.  A read may
  /// give fewer bytes than there are (a network or FUSE file system does).
  long (*leggiavanti)(Maniglia file, char* dati, std::size_t n);
  /// Makes durable that a file was just created at `nomefile`: its folder's
  /// entry for it.
  bool (*sincronizzacartella)(const char* nomefile);
  /// Tries once, without waiting, to take the lock of `file`, open for
  /// writing: a write lock on its one byte at kByteLucchetto.  On POSIX the
  /// process's record lock (F_SETLK) when `diprocesso`, else the open file's
  /// own (F_OFD_SETLK); Windows has one kind, and is asked with false.
  /// False when it cannot, with the reason in errno (GetLastError on
  /// Windows).
  bool (*blocca)(Maniglia file, bool diprocesso);
  /// Lets go the lock that `blocca` took on `file` with `diprocesso`.
  void (*sblocca)(Maniglia file, bool diprocesso);
  /// Moves where `file` reads next to `dove` bytes from its start; false
  /// when it cannot.
  bool (*sposta)(Maniglia file, std::uint64_t dove);
  /// Closes `file` without asking what the close says: a file only read or
  /// tested, one that was not written, or one whose close was already
  /// checked on a copy of it.
  void (*rilascia)(Maniglia file);
#ifdef _WIN32
  /// Opens the file at the wide path `percorso` with CreateFileW, shared
  /// for reading, writing and deleting; INVALID_HANDLE_VALUE, with the last
  /// error, when it cannot.
  Maniglia (*apri)(const wchar_t* percorso, unsigned long accesso, unsigned long disposizione,
                   unsigned long attributi);
  /// The type that Windows' search gives an entry, as it gives it; the
  /// unit tests can make it give none, so that every entry is looked at.
  TipoVoce (*tipovoce)(TipoVoce tipo);
  /// Starts the search of a folder's names that the wide pattern
  /// `percorso` (the folder's path and "\*") asks for, with
  /// FindFirstFileExW: names only, without the short ones, in large batches
  /// when `grande`; the first entry into `voce`.  INVALID_HANDLE_VALUE,
  /// with the last error, when it cannot.
  Maniglia (*cerca)(const wchar_t* percorso, _WIN32_FIND_DATAW* voce, bool grande);
  /// The next entry of the search `ricerca` into `voce`, with FindNextFileW;
  /// false at the end (ERROR_NO_MORE_FILES) or on failure, with the last
  /// error.
  bool (*prossima)(Maniglia ricerca, _WIN32_FIND_DATAW* voce);
  /// Ends the search `ricerca`.
  void (*finecerca)(Maniglia ricerca);
  /// The full form of the wide path `percorso` into the `n` units at
  /// `pieno`, with GetFullPathNameW: its length, the units it needs (NUL
  /// and all) when they are more than `n`, or 0 when it cannot.
  unsigned long (*percorsopieno)(const wchar_t* percorso, unsigned long n, wchar_t* pieno);
  /// The attributes of what the wide path `percorso` names, with
  /// GetFileAttributesW; INVALID_FILE_ATTRIBUTES when nothing can be found.
  unsigned long (*attributi)(const wchar_t* percorso);
  /// What `file` is: GetFileType's FILE_TYPE_DISK, _CHAR, _PIPE, ...
  unsigned long (*tipofile)(Maniglia file);
  /// What the file system keeps of `file` (its attributes among them),
  /// with GetFileInformationByHandle; false when it cannot tell.
  bool (*informazioni)(Maniglia file, _BY_HANDLE_FILE_INFORMATION* info);
  /// The size of `file` in bytes into `dimensione`; false when it cannot
  /// tell.
  bool (*dimensione)(Maniglia file, std::uint64_t& dimensione);
#else
  /// Opens `nomefile` with open(2)'s flags `modo`, a file it creates with
  /// mode 0666 (less the umask); -1, with errno, when it cannot.
  int (*apri)(const char* nomefile, int modo);
  /// The d_type that a folder's listing gives an entry, as it gives it; the
  /// unit tests can make it DT_UNKNOWN, as file systems that keep no types
  /// do, so that the listing's own handling of that is what they try.
  unsigned char (*tipovoce)(unsigned char tipo);
  /// What the system keeps of the open `file`, with fstat; 0, or -1 with
  /// errno.
  int (*statofile)(int file, struct stat* st);
  /// What the system keeps of what `nomefile` names, with stat, which
  /// follows links (lstat, which does not, when `dellink`); 0, or -1 with
  /// errno.
  int (*stato)(const char* nomefile, struct stat* st, bool dellink);
  /// Tells the system that `file` is read through from its start, so that
  /// it may read further ahead: advice, with no answer.
  void (*leggerainsequenza)(int file);
#if defined(__linux__)
  /// Opens the folder `cartella` for reading its entries; -1, with errno,
  /// when it cannot.  Closed with rilascia.
  int (*apricartella)(const char* cartella);
  /// Fills the `n` bytes at `dati` with the next entries of the open
  /// folder `cartella`, as getdents64 lays them out; the bytes filled, 0 at
  /// the end, -1 with errno on failure.
  long (*vocicartella)(int cartella, char* dati, std::size_t n);
#else
  /// Opens the folder `cartella` for reading its entries; nullptr, with
  /// errno, when it cannot.
  DIR* (*apricartella)(const char* cartella);
  /// The next entry of `cartella`; nullptr at the end, or on failure with
  /// errno set (readdir leaves it alone at the end).
  const dirent* (*vocecartella)(DIR* cartella);
  /// Closes `cartella`.
  void (*chiudicartella)(DIR* cartella);
#endif
#endif
};

/// The system's own calls.
extern const ChiamateSistema chiamatereali;

/// The calls that the data side makes: chiamatereali, unless a test
/// binary's fake has put its own in their place before its first test.
extern ChiamateSistema chiamate;

#endif  // VELMORA_SYSCALLS_H_
