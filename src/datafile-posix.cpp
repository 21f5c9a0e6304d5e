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

bool blocca(int file, int operazione) {
  while (flock(file, operazione) != 0)
    if (errno != EINTR) return false;
  return true;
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
  fsync(c);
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
  bool ok = fsync(file) == 0;
  ok = close(file) == 0 && ok;
  if (ok) sincronizzacartella(nomefile);
  return ok;
}

bool svuotafile(const char* nomefile) {
  int file = apriregolare(nomefile, O_WRONLY);
  if (file < 0) return false;
  // Under the lock, so that an add in another process never cuts back a
  // file that was emptied meanwhile.
  bool ok = blocca(file, LOCK_EX) && ftruncate(file, 0) == 0 && fsync(file) == 0;
  blocca(file, LOCK_UN);
  return close(file) == 0 && ok;
}

bool appendiriga(const char* nomefile, const char* riga, std::size_t n) {
  int file = apriregolare(nomefile, O_WRONLY | O_APPEND);
  if (file < 0) return false;
  struct stat st;
  if (!blocca(file, LOCK_EX) || fstat(file, &st) != 0) {
    close(file);
    return false;
  }
  ssize_t scritti;
  do {
    scritti = write(file, riga, n);
  } while (scritti < 0 && errno == EINTR);
  bool ok = scritti == static_cast<ssize_t>(n) && fsync(file) == 0 && chiudiduplicato(file);
  if (!ok && ftruncate(file, st.st_size) == 0) fsync(file);
  blocca(file, LOCK_UN);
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
