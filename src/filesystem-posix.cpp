// The file system on POSIX systems.  Opens never block (a FIFO or device of
// the typed name must not hang us) and only regular files count as data
// files.  The lock is the open file's where the system has such locks, else
// the process's record lock.

#include <cerrno>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "syscalls.h"
#include "filesystem.h"
#include "filesystem-append.h"

const char kFineRiga[] = "\n";

namespace {

#ifdef F_OFD_SETLK
bool diprocesso = false;  // the lock is a process's record lock, not the open file's
#else
bool diprocesso = true;
#endif

/// True for the error of an open that another holds up for a while: an
/// open that does not block meets a lease, such as the one a share's server
/// takes for a client's oplock (Samba with kernel oplocks).
bool trattenuto(int errore) { return errore == EWOULDBLOCK || errore == EAGAIN; }

/// Opens `nomefile` with `modo` and keeps it only when it is a regular
/// file, trying again until the end of `a` while another holds it up; -1
/// when it cannot, with errno EWOULDBLOCK when it was held up to the end.
int apriregolare(const char* nomefile, int modo, Attesa& a) {
  int file = -1, errore = 0;
  attendi(a, [&] {
    file = chiamate.apri(nomefile, modo | O_NONBLOCK | O_CLOEXEC);
    errore = errno;
    return file >= 0 || !trattenuto(errore);
  });
  if (file < 0) {
    errno = errore;
    return -1;
  }
  struct stat st;
  if (chiamate.statofile(file, &st) != 0 || !S_ISREG(st.st_mode)) {
    chiamate.rilascia(file);
    errno = ENOENT;  // no data file of that name
    return -1;
  }
  return file;
}

/// Tries the lock once: the open file's, or the process's record lock from
/// the first time the system refuses that as unknown (EINVAL: a Linux
/// before 3.15) on.
bool provalucchetto(int file) {
  if (!diprocesso) {
    if (chiamate.blocca(file, false)) return true;
    if (errno != EINVAL) return false;
    diprocesso = true;
  }
  return chiamate.blocca(file, true);
}

/// Takes the lock, waiting for another program that holds it until the
/// end of `a`.  A lock refused otherwise (a file system that keeps none)
/// fails at once: the file is never written without it.
bool blocca(int file, Attesa& a) {
  bool fallito = false;
  bool preso = attendi(a, [&] {
    if (provalucchetto(file)) return true;
    // A record lock held by another says EAGAIN or EACCES, as the system
    // chooses.
    fallito = errno != EAGAIN && errno != EWOULDBLOCK && errno != EACCES && errno != EINTR;
    return fallito;
  });
  return preso && !fallito;
}

/// Lets go the lock that blocca took, of the kind it took.
void sblocca(int file) { chiamate.sblocca(file, diprocesso); }

/// Closes a duplicate of `file` while the lock of the open file still
/// holds: closing a duplicate reports what closing the file would, and a
/// close that fails is then cut back like any other failure.  A process's
/// record lock would go with the duplicate: then nothing is closed here.
bool chiudiduplicato(int file) {
  if (lucchettodiprocesso()) return true;
  int copia = dup(file);
  return copia >= 0 && chiamate.chiudi(copia);
}

}  // namespace

void impostalucchettodiprocesso(bool si) {
#ifdef F_OFD_SETLK
  diprocesso = si;
#else
  (void)si;
#endif
}

bool lucchettodiprocesso() { return diprocesso; }

// A lock here is advisory, and an open never waits for one: the test for
// reading answers for every use.  Only a lease holds an open up.
Esistenza esistefile(const char* nomefile, Uso, Attesa& a) {
  int file = apriregolare(nomefile, O_RDONLY, a);
  if (file >= 0) {
    chiamate.rilascia(file);
    return Esistenza::leggibile;
  }
  return trattenuto(errno) ? Esistenza::trattenuto : Esistenza::assente;
}

Presenza trovafile(const char* nomefile) {
  struct stat st;
  if (chiamate.stato(nomefile, &st, false) == 0)
    return S_ISREG(st.st_mode) ? Presenza::regolare : Presenza::altro;
  if (chiamate.stato(nomefile, &st, true) == 0) return Presenza::altro;  // a dangling link
  return Presenza::assente;
}

bool creafilevuoto(const char* nomefile) {
  int file = chiamate.apri(nomefile, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC);
  if (file < 0) return false;
  bool ok = chiamate.sincronizza(file);
  ok = chiamate.chiudi(file) && ok;
  return ok && chiamate.sincronizzacartella(nomefile);
}

bool svuotafile(const char* nomefile, Attesa& a) {
  int file = apriregolare(nomefile, O_WRONLY, a);
  if (file < 0) return false;
  // Under the lock, so that an add in another process never cuts back a
  // file that was emptied meanwhile.
  if (!blocca(file, a)) {
    chiamate.rilascia(file);
    return false;
  }
  bool ok = chiamate.tronca(file, 0) && chiamate.sincronizza(file);
  sblocca(file);
  return chiamate.chiudi(file) && ok;
}

bool appendiriga(const char* nomefile, const char* riga, std::size_t n, Attesa& a) {
  // Open for reading too: the first bytes tell whether the file takes
  // record lines, the last ones where its data end and whether a line end
  // must come first.
  int file = apriregolare(nomefile, O_RDWR | O_APPEND, a);
  if (file < 0) return false;
  if (!blocca(file, a)) {
    chiamate.rilascia(file);
    return false;
  }
  struct stat st;
  char dati[kMaxAggiunta];
  std::size_t k = 0;
  std::uint64_t dimensione = 0, finedati = 0;
  if (chiamate.statofile(file, &st) == 0) {
    dimensione = static_cast<std::uint64_t>(st.st_size);
    k = componiaggiunta(file, dimensione, riga, n, dati, finedati);
  }
  bool ok = scriviaggiunta(file, dimensione, finedati, dati, k, chiudiduplicato);
  // A process's record lock is let go before anything is closed: the close
  // is checked after it, and the record, synced, stays.
  sblocca(file);
  bool chiuso = chiamate.chiudi(file);
  return ok && (chiuso || !lucchettodiprocesso());
}

bool aprilettura(const char* nomefile, int& file, Attesa& a) {
  file = apriregolare(nomefile, O_RDONLY, a);
  if (file < 0) return false;
  // Read through from the start: the kernel may read further ahead.  Only
  // advice: whatever it answers, the reads are the same.
  chiamate.leggerainsequenza(file);
  return true;
}

long leggiblocco(int file, char* dati, std::size_t n) {
  return chiamate.leggiavanti(file, dati, n);
}

bool spostalettura(int file, std::uint64_t dove) { return chiamate.sposta(file, dove); }

void chiudifile(int file) { chiamate.rilascia(file); }

namespace {

/// What the d_type of an entry tells: a link, or a file system that does
/// not say (DT_UNKNOWN: some network and older file systems), is looked at.
TipoVoce tipodi(unsigned char tipo) {
#ifdef DT_UNKNOWN
  switch (chiamate.tipovoce(tipo)) {
    case DT_REG:
      return TipoVoce::regolare;
    case DT_LNK:
    case DT_UNKNOWN:
      return TipoVoce::dacontrollare;
    default:
      return TipoVoce::altro;
  }
#else
  (void)tipo;
  return TipoVoce::dacontrollare;  // a system whose entries carry no type
#endif
}

/// Gives `nome` the entry `n` of type `tipo` (a d_type), when its name may
/// begin with `inizio` and is neither "." nor "..": the start first, so
/// that the many names that do not match cost no call.
void dainome(const char* n, unsigned char tipo, const InizioVoce& inizio,
             const std::function<void(const char*, TipoVoce)>& nome) {
  if (!puoiniziare(n, inizio)) return;
  if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) return;
  nome(n, tipodi(tipo));
}

#if defined(__linux__)
/// The bytes of entries that one getdents64 call fills: a few hundred
/// names each time.
const std::size_t kVociCartella = 64 * 1024;

/// The folder's entries straight from getdents64, the call beneath
/// readdir: no call per entry (readdir is one, with a lock), which in a
/// folder of many names is most of the time spent outside the kernel.
bool leggivoci(const char* cartella, const InizioVoce& inizio,
               const std::function<void(const char*, TipoVoce)>& nome) {
  int d = chiamate.apricartella(cartella);
  if (d < 0) return false;
  std::unique_ptr<char[]> voci(new char[kVociCartella]);
  long letti;
  while ((letti = chiamate.vocicartella(d, voci.get(), kVociCartella)) > 0) {
    // Each entry: d_ino (8 bytes), d_off (8), d_reclen (2), d_type (1), the
    // name ending in NUL, all within d_reclen.
    for (long i = 0; i < letti;) {
      const char* voce = voci.get() + i;
      unsigned short lunghezza;
      std::memcpy(&lunghezza, voce + 16, sizeof lunghezza);
      if (lunghezza == 0) break;  // never so: no endless loop on a broken reply
      dainome(voce + 19, static_cast<unsigned char>(voce[18]), inizio, nome);
      i += lunghezza;
    }
  }
  bool ok = letti == 0;
  chiamate.rilascia(d);
  return ok;
}
#else
bool leggivoci(const char* cartella, const InizioVoce& inizio,
               const std::function<void(const char*, TipoVoce)>& nome) {
  DIR* d = chiamate.apricartella(cartella);
  if (d == nullptr) return false;
  for (;;) {
    errno = 0;
    const dirent* voce = chiamate.vocecartella(d);
    if (voce == nullptr) break;
#ifdef DT_UNKNOWN
    dainome(voce->d_name, voce->d_type, inizio, nome);
#else
    dainome(voce->d_name, 0, inizio, nome);
#endif
  }
  bool ok = errno == 0;  // readdir says a failure only through errno
  chiamate.chiudicartella(d);
  return ok;
}
#endif

}  // namespace

bool leggicartella(const char* cartella, const InizioVoce& inizio,
                   const std::function<void(const char*, TipoVoce)>& nome) {
  return leggivoci(*cartella == '\0' ? "." : cartella, inizio, nome);
}

std::size_t cercacomponente(const char* percorso, std::size_t n) {
  while (n > 0 && percorso[n - 1] != '/') --n;
  return n;
}

char32_t maiuscola(char32_t c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
