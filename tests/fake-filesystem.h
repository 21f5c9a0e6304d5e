// The system calls of the unit tests (syscalls.h): each goes to the real system
// unless a test tells it to fail, so that creations, emptyings and appends
// fail on the platform's own half, locks and permissions included.

#ifndef VELMORA_TESTS_FAKE_FILESYSTEM_H_
#define VELMORA_TESTS_FAKE_FILESYSTEM_H_

#include <atomic>
#include <cstddef>
#include <functional>

/// How the calls fail.  A test sets what it needs and puts it back with
/// `guasti = {}`.
struct Guasti {
  /// When set, runs before each write, under the lock of the append that
  /// makes it, and returns how many of the write's `n` bytes go out: fewer
  /// than `n` make the write a short one.
  std::function<std::size_t(std::size_t n)> scrittura;
  bool sincronizzazionefallisce = false;
  bool troncafallisce = false;
  /// When set, told the number of each sync (as `sincronizzazioni` counts
  /// it once it is counted), and true when that one fails.
  std::function<bool(int)> sincronizzazionefallita;
  /// When set, told the number of each cut (as `troncamenti` counts it),
  /// and true when that one fails.
  std::function<bool(int)> tagliofallito;
  /// The close is made, and reported as failed.
  bool chiusurafallisce = false;
  bool letturafallisce = false;
  bool cartellafallisce = false;  // the sync of a folder after a creation
  /// A folder's listing gives no entry's type, as a file system that
  /// says DT_UNKNOWN does (POSIX: the listing is given DT_UNKNOWN itself):
  /// every entry must be looked at.
  bool tiposconosciuto = false;
  /// When not 0, every try of the lock fails with this error (errno; on
  /// Windows the last error).
  int bloccofallisce = 0;
  /// POSIX: when not 0, every try of the open file's lock (F_OFD_SETLK)
  /// fails with this error, as a system without such locks refuses it with
  /// EINVAL; the process's record lock is the system's.
  int bloccodifilefallisce = 0;
  /// When set, runs before each open of a file, and an error it returns
  /// (errno; on Windows the last error), when not 0, refuses that open: a
  /// share's lease held for another client is EWOULDBLOCK.
  std::function<int()> apertura;
  /// When not 0, no read where a file reads next gives more bytes than this,
  /// as a network or FUSE file system may.
  std::size_t letturamassima = 0;
  /// Windows: an open that asks to write is refused for want of access, as
  /// the open of a read-only file is where the user may not write it.
  bool scritturanegata = false;
  /// Windows: a folder search refuses a plain path (not "\\?\...") whose
  /// full form is MAX_PATH units or more, NUL aside, as Windows does where
  /// long paths are off.
  bool percorsicorti = false;
  /// When set, runs before each close.
  std::function<void()> primadichiudere;
};

extern Guasti guasti;

/// How many syncs, cuts, folder syncs, tries of the lock and opens were
/// asked for, failed or not (other threads append too).
extern std::atomic<int> sincronizzazioni, troncamenti, cartellesincronizzate, tentativiblocco,
    aperture;

#endif  // VELMORA_TESTS_FAKE_FILESYSTEM_H_
