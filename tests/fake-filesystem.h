// The file-system calls of the unit tests: each goes to the real system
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
  /// The close is made, and reported as failed.
  bool chiusurafallisce = false;
  bool letturafallisce = false;
  bool cartellafallisce = false;  // the sync of a folder after a creation
  /// A folder's listing gives no entry's type, as a file system that
  /// says DT_UNKNOWN does: every entry must be looked at.
  bool tiposconosciuto = false;
  /// When not 0, every try of the lock fails with this error (errno; on
  /// Windows the last error).
  int bloccofallisce = 0;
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

/// How many syncs, cuts, folder syncs and tries of the lock were asked for,
/// failed or not (other threads append too).
extern std::atomic<int> sincronizzazioni, troncamenti, cartellesincronizzate, tentativiblocco;

#endif  // VELMORA_TESTS_FAKE_FILESYSTEM_H_
