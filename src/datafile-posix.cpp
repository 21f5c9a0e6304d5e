// Data files on POSIX systems.  Opens never block (a FIFO or device of the
// typed name must not hang us) and only regular files count as data files.

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "datafile.h"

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

/// Takes the exclusive lock, waiting for another program that holds it at
/// most the lock wait.
bool blocca(int file) {
  bool fallito = false;
  bool preso = attendilucchetto([&] {
    if (flock(file, LOCK_EX | LOCK_NB) == 0) return true;
    fallito = errno != EWOULDBLOCK && errno != EINTR;
    return fallito;
  });
  return preso && !fallito;
}

void sblocca(int file) { flock(file, LOCK_UN); }

/// Makes what was written durable.  On macOS fsync leaves it in the drive's
/// cache: F_FULLFSYNC flushes that too, where the file system allows it.
bool sincronizza(int file) {
#ifdef F_FULLFSYNC
  if (fcntl(file, F_FULLFSYNC) == 0) return true;
#endif
  return fsync(file) == 0;
}

/// Writes the first bytes of `riga` that the test hook allows, all of them
/// without it; true when all `n` went out.
bool scriviriga(int file, const char* riga, std::size_t n) {
  std::size_t consentiti = scritturaparziale != nullptr ? scritturaparziale(n) : n;
  ssize_t scritti;
  do {
    scritti = write(file, riga, consentiti);
  } while (scritti < 0 && errno == EINTR);
  return consentiti == n && scritti == static_cast<ssize_t>(n);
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
  sincronizza(c);
  close(c);
}

}  // namespace

bool esistefile(const char* nomefile) {
  int file = apriregolare(nomefile, O_RDONLY);
  if (file < 0) return false;
  close(file);
  return true;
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
  bool ok = sincronizza(file);
  ok = close(file) == 0 && ok;
  if (ok) sincronizzacartella(nomefile);
  return ok;
}

bool svuotafile(const char* nomefile) {
  int file = apriregolare(nomefile, O_WRONLY);
  if (file < 0) return false;
  // Under the lock, so that an add in another process never cuts back a
  // file that was emptied meanwhile.
  if (!blocca(file)) {
    close(file);
    return false;
  }
  bool ok = ftruncate(file, 0) == 0 && sincronizza(file);
  sblocca(file);
  return close(file) == 0 && ok;
}

bool appendiriga(const char* nomefile, const char* riga, std::size_t n) {
  int file = apriregolare(nomefile, O_WRONLY | O_APPEND);
  if (file < 0) return false;
  struct stat st;
  if (!blocca(file)) {
    close(file);
    return false;
  }
  if (fstat(file, &st) != 0) {
    sblocca(file);
    close(file);
    return false;
  }
  bool ok = scriviriga(file, riga, n) && sincronizza(file) && chiudiduplicato(file);
  if (!ok && ftruncate(file, st.st_size) == 0) sincronizza(file);
  sblocca(file);
  close(file);
  return ok;
}

int aprilettura(const char* nomefile) { return apriregolare(nomefile, O_RDONLY); }

long leggiblocco(int file, char* dati, std::size_t n) {
  for (;;) {
    ssize_t r = read(file, dati, n);
    if (r >= 0 || errno != EINTR) return static_cast<long>(r);
  }
}

void chiudifile(int file) { close(file); }
