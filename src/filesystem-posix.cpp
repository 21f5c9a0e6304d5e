// The file system on POSIX systems.  Opens never block (a FIFO or device of
// the typed name must not hang us) and only regular files count as data
// files.

#include <cerrno>
#include <cstring>
#include <limits>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "filesystem-calls.h"
#include "filesystem-system.h"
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

/// Takes the lock, waiting for another program that holds it until the
/// end of `a`.  A lock refused otherwise (a file system that keeps none)
/// fails at once: the file is never written without it.
bool blocca(int file, attesa& a) {
  bool fallito = false;
  bool preso = attendi(a, [&] {
    if (chiamablocca(file)) return true;
    // A record lock held by another says EAGAIN or EACCES, as the system
    // chooses.
    fallito = errno != EAGAIN && errno != EWOULDBLOCK && errno != EACCES && errno != EINTR;
    return fallito;
  });
  return preso && !fallito;
}

/// Closes a duplicate of `file` while the lock of the open file still
/// holds: closing a duplicate reports what closing the file would, and a
/// close that fails is then cut back like any other failure.  A process's
/// record lock would go with the duplicate: then nothing is closed here.
bool chiudiduplicato(int file) {
  if (lucchettodiprocesso()) return true;
  int copia = dup(file);
  return copia >= 0 && chiamachiudi(copia);
}

}  // namespace

// A lock here is advisory, and an open never waits for one: the test for
// reading answers for every use, and there is nothing to wait for.
esistenza esistefile(const char* nomefile, uso, attesa&) {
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
  ok = chiamachiudi(file) && ok;
  return ok && chiamasincronizzacartella(nomefile);
}

bool svuotafile(const char* nomefile, attesa& a) {
  int file = apriregolare(nomefile, O_WRONLY);
  if (file < 0) return false;
  // Under the lock, so that an add in another process never cuts back a
  // file that was emptied meanwhile.
  if (!blocca(file, a)) {
    close(file);
    return false;
  }
  bool ok = chiamatronca(file, 0) && chiamasincronizza(file);
  sistemasblocca(file);
  return chiamachiudi(file) && ok;
}

bool appendiriga(const char* nomefile, const char* riga, std::size_t n, attesa& a) {
  // Open for reading too: the first bytes tell whether the file takes
  // record lines, the last ones where its data end and whether a line end
  // must come first.
  int file = apriregolare(nomefile, O_RDWR | O_APPEND);
  if (file < 0) return false;
  if (!blocca(file, a)) {
    close(file);
    return false;
  }
  struct stat st;
  char dati[kMaxAggiunta];
  std::size_t k = 0;
  std::uint64_t dimensione = 0, finedati = 0;
  if (fstat(file, &st) == 0) {
    dimensione = static_cast<std::uint64_t>(st.st_size);
    k = componiaggiunta(file, dimensione, riga, n, dati, finedati);
  }
  bool ok = scriviaggiunta(file, dimensione, finedati, dati, k, chiudiduplicato);
  // A process's record lock is let go before anything is closed: the close
  // is checked after it, and the record, synced, stays.
  sistemasblocca(file);
  bool chiuso = chiamachiudi(file);
  return ok && (chiuso || !lucchettodiprocesso());
}

bool aprilettura(const char* nomefile, int& file, attesa&) {
  file = apriregolare(nomefile, O_RDONLY);
  return file >= 0;
}

long leggiblocco(int file, char* dati, std::size_t n) { return chiamaleggiavanti(file, dati, n); }

bool spostalettura(int file, std::uint64_t dove) {
  if (dove > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return false;
  return lseek(file, static_cast<off_t>(dove), SEEK_SET) >= 0;
}

void chiudifile(int file) { close(file); }

namespace {

/// What the d_type of an entry tells: a link, or a file system that does
/// not say (DT_UNKNOWN: some network and older file systems), is looked at.
tipovoce tipodi(const dirent& voce) {
#ifdef DT_UNKNOWN
  switch (voce.d_type) {
    case DT_REG:
      return tipovoce::regolare;
    case DT_LNK:
    case DT_UNKNOWN:
      return tipovoce::dacontrollare;
    default:
      return tipovoce::altro;
  }
#else
  (void)voce;
  return tipovoce::dacontrollare;  // a system whose entries carry no type
#endif
}

}  // namespace

bool leggicartella(const char* cartella,
                   const std::function<void(const char*, tipovoce)>& nome) {
  DIR* d = opendir(*cartella == '\0' ? "." : cartella);
  if (d == nullptr) return false;
  for (;;) {
    errno = 0;
    const dirent* voce = readdir(d);
    if (voce == nullptr) break;
    const char* n = voce->d_name;
    if (std::strcmp(n, ".") != 0 && std::strcmp(n, "..") != 0)
      nome(n, chiamatipovoce(tipodi(*voce)));
  }
  bool ok = errno == 0;  // readdir says a failure only through errno
  closedir(d);
  return ok;
}

std::size_t cercacomponente(const char* percorso, std::size_t n) {
  while (n > 0 && percorso[n - 1] != '/') --n;
  return n;
}

char32_t maiuscola(char32_t c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
