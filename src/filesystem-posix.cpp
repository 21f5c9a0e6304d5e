// The file system on POSIX systems.  Opens never block (a FIFO or device of
// the typed name must not hang us) and only regular files count as data
// files.

#include <cerrno>
#include <cstring>
#include <limits>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "filesystem-calls.h"
#include "filesystem.h"

const char kFineRiga[] = "\n";

namespace {

/// Opens `nomefile` with `modo` and keeps it only when it is a regular file.
int apriregolare(const char* nomefile, int modo) {
  int file = open(nomefile, modo | O_NONBLOCK | O_CLOEXEC);
  if (file < 0) return -1;
  struct stat st;
  if (fstat(file, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(file);
    return -1;
  }
  return file;
}

/// Takes the exclusive lock, waiting for another program that holds it
/// until the end of `a`.
bool blocca(int file, attesa& a) {
  bool fallito = false;
  bool preso = attendi(a, [&] {
    if (flock(file, LOCK_EX | LOCK_NB) == 0) return true;
    fallito = errno != EWOULDBLOCK && errno != EINTR;
    return fallito;
  });
  return preso && !fallito;
}

void sblocca(int file) { flock(file, LOCK_UN); }

/// Reads into `ultimo` the last byte of `file`, `dimensione` bytes long, or
/// -1 when it is empty.
bool leggiultimo(int file, off_t dimensione, int& ultimo) {
  unsigned char c = 0;
  ultimo = -1;
  if (dimensione == 0) return true;
  ssize_t r;
  do {
    r = pread(file, &c, 1, dimensione - 1);
  } while (r < 0 && errno == EINTR);
  ultimo = c;
  return r == 1;
}

/// Closes `file` while the lock, which belongs to the open file, still
/// holds: closing a duplicate reports what closing the file would.
bool chiudiduplicato(int file) {
  int copia = dup(file);
  return copia >= 0 && close(copia) == 0;
}

void sincronizzacartella(const char* nomefile) {
  const char* barra = std::strrchr(nomefile, '/');
  std::string cartella = barra == nullptr    ? std::string(".")
                         : barra == nomefile ? std::string("/")
                                             : std::string(nomefile, barra);
  int c = open(cartella.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (c < 0) return;
  sistemasincronizza(c);
  close(c);
}

}  // namespace

long sistemascrivi(int file, const char* dati, std::size_t n) {
  ssize_t scritti;
  do {
    scritti = write(file, dati, n);
  } while (scritti < 0 && errno == EINTR);
  return static_cast<long>(scritti);
}

/// On macOS fsync leaves what was written in the drive's cache: F_FULLFSYNC
/// flushes that too, where the file system allows it.
bool sistemasincronizza(int file) {
#ifdef F_FULLFSYNC
  if (fcntl(file, F_FULLFSYNC) == 0) return true;
#endif
  return fsync(file) == 0;
}

bool sistematronca(int file, std::uint64_t dimensione) {
  return ftruncate(file, static_cast<off_t>(dimensione)) == 0;
}

esistenza esistefile(const char* nomefile) {
  int file = apriregolare(nomefile, O_RDONLY);
  if (file < 0) return esistenza::assente;
  close(file);
  return esistenza::leggibile;
}

presenza trovafile(const char* nomefile) {
  struct stat st;
  if (stat(nomefile, &st) == 0) return S_ISREG(st.st_mode) ? presenza::regolare : presenza::altro;
  if (lstat(nomefile, &st) == 0) return presenza::altro;  // a dangling link
  return presenza::assente;
}

bool creafilevuoto(const char* nomefile) {
  int file = open(nomefile, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (file < 0) return false;
  bool ok = chiamasincronizza(file);
  ok = close(file) == 0 && ok;
  if (ok) sincronizzacartella(nomefile);
  return ok;
}

bool svuotafile(const char* nomefile) {
  int file = apriregolare(nomefile, O_WRONLY);
  if (file < 0) return false;
  // Under the lock, so that an add in another process never cuts back a
  // file that was emptied meanwhile.
  attesa a = iniziaattesa();
  if (!blocca(file, a)) {
    close(file);
    return false;
  }
  bool ok = chiamatronca(file, 0) && chiamasincronizza(file);
  sblocca(file);
  return close(file) == 0 && ok;
}

bool appendiriga(const char* nomefile, const char* riga, std::size_t n) {
  // Open for reading too: the last byte tells whether a line end must come
  // first.
  int file = apriregolare(nomefile, O_RDWR | O_APPEND);
  if (file < 0) return false;
  attesa a = iniziaattesa();
  if (!blocca(file, a)) {
    close(file);
    return false;
  }
  struct stat st;
  int ultimo;
  char dati[kMaxAggiunta];
  std::size_t k = 0;
  if (fstat(file, &st) == 0 && leggiultimo(file, st.st_size, ultimo))
    k = componiaggiunta(dati, ultimo, riga, n);
  bool ok = k > 0 && chiamascrivi(file, dati, k) == static_cast<long>(k) &&
            chiamasincronizza(file) && chiudiduplicato(file);
  if (!ok && k > 0 && chiamatronca(file, static_cast<std::uint64_t>(st.st_size)))
    chiamasincronizza(file);
  sblocca(file);
  close(file);
  return ok;
}

bool aprilettura(const char* nomefile, int& file) {
  file = apriregolare(nomefile, O_RDONLY);
  return file >= 0;
}

long leggiblocco(int file, char* dati, std::size_t n) {
  for (;;) {
    ssize_t r = read(file, dati, n);
    if (r >= 0 || errno != EINTR) return static_cast<long>(r);
  }
}

bool spostalettura(int file, std::uint64_t dove) {
  if (dove > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return false;
  return lseek(file, static_cast<off_t>(dove), SEEK_SET) >= 0;
}

void chiudifile(int file) { close(file); }
