// Another program that holds the lock of a data file, as another Velmora
// does while it writes: the write lock on the file's lock byte.

#ifndef VELMORA_TESTS_LOCK_HOLDER_H_
#define VELMORA_TESTS_LOCK_HOLDER_H_

#include <string>

/// How the other program holds the lock.
enum class TipoLucchetto {
  /// A lock of its own open file: F_OFD_SETLK on POSIX (another Velmora,
  /// held in this process through an open of its own), LockFileEx through a
  /// handle of its own on Windows.
  file,
  /// POSIX: a process's record lock (F_SETLK), held by a child process of
  /// its own, as a program without open-file locks (or Samba, or Wine for a
  /// Windows program) holds it.  On Windows the same as `file`.
  processo,
};

/// Holds the lock of `nomefile` from construction until let go.
class Titolare {
 public:
  explicit Titolare(const std::string& nomefile, TipoLucchetto tipo = TipoLucchetto::file);
  ~Titolare();
  Titolare(const Titolare&) = delete;
  Titolare& operator=(const Titolare&) = delete;
  /// True when it took the lock.
  bool tiene() const { return tiene_; }
  /// Lets the lock go (once; later calls do nothing).
  void lascia();

 private:
  bool tiene_ = false;
#ifdef _WIN32
  void* file_ = nullptr;
#else
  int file_ = -1;      // the open that holds an open file's lock
  int segnale_ = -1;   // the child's hold ends when this pipe closes
  int figlio_ = -1;
#endif
};

#endif  // VELMORA_TESTS_LOCK_HOLDER_H_
