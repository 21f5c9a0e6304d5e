// The system's own calls of the data side on POSIX systems (syscalls.h), each
// retried where a signal cuts it short, and the lock: a write lock on one
// byte, of the open file or of the process.

#include <cerrno>
#include <cstring>
#include <limits>
#include <string>

#include <fcntl.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/syscall.h>
#endif

#include "syscalls.h"

namespace {

/// Sets (F_WRLCK) or lets go (F_UNLCK) the lock byte of `file` with the
/// record-lock command `comando`.
int lucchetto(int file, int comando, short tipo) {
  struct flock l;
  std::memset(&l, 0, sizeof l);  // l_pid 0, as open-file locks require
  l.l_type = tipo;
  l.l_whence = SEEK_SET;
  l.l_start = static_cast<off_t>(kByteLucchetto);
  l.l_len = 1;
  return fcntl(file, comando, &l);
}

/// The record-lock command of the open file's lock, or of the process's
/// when `diprocesso` or when the system has no other.
int comandolucchetto(bool diprocesso) {
#ifdef F_OFD_SETLK
  return diprocesso ? F_SETLK : F_OFD_SETLK;
#else
  (void)diprocesso;
  return F_SETLK;
#endif
}

int apri(const char* nomefile, int modo) { return open(nomefile, modo, 0666); }

long scrivi(int file, const char* dati, std::size_t n) {
  ssize_t scritti;
  do {
    scritti = write(file, dati, n);
  } while (scritti < 0 && errno == EINTR);
  return static_cast<long>(scritti);
}

/// On macOS fsync leaves what was written in the drive's cache: F_FULLFSYNC
/// flushes that too, where the file system allows it.
bool sincronizza(int file) {
#ifdef F_FULLFSYNC
  if (fcntl(file, F_FULLFSYNC) == 0) return true;
#endif
  return fsync(file) == 0;
}

bool tronca(int file, std::uint64_t dimensione) {
  return ftruncate(file, static_cast<off_t>(dimensione)) == 0;
}

bool chiudi(int file) { return close(file) == 0; }

long leggi(int file, char* dati, std::size_t n, std::uint64_t dove) {
  ssize_t r;
  do {
    r = pread(file, dati, n, static_cast<off_t>(dove));
  } while (r < 0 && errno == EINTR);
  return static_cast<long>(r);
}

bool blocca(int file, bool diprocesso) {
  return lucchetto(file, comandolucchetto(diprocesso), F_WRLCK) == 0;
}

bool sincronizzacartella(const char* nomefile) {
  const char* barra = std::strrchr(nomefile, '/');
  std::string cartella = barra == nullptr    ? std::string(".")
                         : barra == nomefile ? std::string("/")
                                             : std::string(nomefile, barra);
  int c = open(cartella.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (c < 0) return false;
  // A file system that cannot sync a folder says EINVAL: it has nothing
  // more to make durable.
  bool ok = sincronizza(c) || errno == EINVAL;
  close(c);
  return ok;
}

long leggiavanti(int file, char* dati, std::size_t n) {
  for (;;) {
    ssize_t r = read(file, dati, n);
    if (r >= 0 || errno != EINTR) return static_cast<long>(r);
  }
}

void sblocca(int file, bool diprocesso) {
  lucchetto(file, comandolucchetto(diprocesso), F_UNLCK);
}

bool sposta(int file, std::uint64_t dove) {
  if (dove > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return false;
  return lseek(file, static_cast<off_t>(dove), SEEK_SET) >= 0;
}

void rilascia(int file) { close(file); }

unsigned char tipovoce(unsigned char tipo) { return tipo; }

int statofile(int file, struct stat* st) { return fstat(file, st); }

int stato(const char* nomefile, struct stat* st, bool dellink) {
  return dellink ? lstat(nomefile, st) : stat(nomefile, st);
}

void leggerainsequenza(int file) {
#ifdef POSIX_FADV_SEQUENTIAL
  posix_fadvise(file, 0, 0, POSIX_FADV_SEQUENTIAL);
#else
  (void)file;
#endif
}

#if defined(__linux__)
int apricartella(const char* cartella) {
  return open(cartella, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

/// getdents64, the call beneath readdir, through syscall(): glibc before
/// 2.30 has no function for it.
long vocicartella(int cartella, char* dati, std::size_t n) {
  long r;
  do {
    r = syscall(SYS_getdents64, cartella, dati, n);
  } while (r < 0 && errno == EINTR);
  return r;
}
#else
DIR* apricartella(const char* cartella) { return opendir(cartella); }

const dirent* vocecartella(DIR* cartella) { return readdir(cartella); }

void chiudicartella(DIR* cartella) { closedir(cartella); }
#endif

/// The table of these, a constant: both tables below are filled in before
/// any code runs, whatever order the program's files start in.
constexpr ChiamateSistema kReali = {
    scrivi, sincronizza, tronca, chiudi, leggi, leggiavanti, sincronizzacartella,
    blocca, sblocca, sposta, rilascia, apri, tipovoce, statofile, stato, leggerainsequenza,
#if defined(__linux__)
    apricartella, vocicartella,
#else
    apricartella, vocecartella, chiudicartella,
#endif
};

}  // namespace

const ChiamateSistema chiamatereali = kReali;
ChiamateSistema chiamate = kReali;
