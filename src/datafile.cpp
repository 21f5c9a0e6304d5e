// Data files: the record line as written and as read, the reading of a file
// in blocks, and the counting of its record lines.

#include "datafile.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "filesystem-bom.h"
#include "scan.h"

namespace {

/// The shared block, on a cache line of its own: the kernel copies into a
/// block that starts inside a line a sixth slower.  The line in front holds
/// the two bytes that counting carries from one block to the next.
const std::size_t kDavanti = 64;
alignas(kDavanti) unsigned char memoriablocco[kDavanti + kBlocco];
unsigned char* const kBloccoCondiviso = memoriablocco + kDavanti;

/// The most bytes of a salary field read back from a file.
const std::size_t kMaxStipendio = 4096;

/// The UTF-8 byte-order mark that Windows editors put at the start of a
/// file: no part of the first field.
const unsigned char kBomUtf8[] = {0xEF, 0xBB, 0xBF};

/// How many of the `n` bytes at `p`, the start of a file, are a UTF-8
/// byte-order mark: 3 or 0.
std::size_t misurabomutf8(const unsigned char* p, std::size_t n) {
  return n >= sizeof kBomUtf8 && std::memcmp(p, kBomUtf8, sizeof kBomUtf8) == 0
             ? sizeof kBomUtf8
             : 0;
}

/// Reads the first block of `file` into `blocco`, as leggiblocco does, but
/// goes on while fewer bytes came than a byte-order mark takes, so that how
/// the reads split never hides one.
long leggiprimoblocco(Maniglia file, unsigned char* blocco) {
  std::size_t n = 0;
  while (n < sizeof kBomUtf8) {
    long r = leggiblocco(file, reinterpret_cast<char*>(blocco) + n, kBlocco - n);
    if (r < 0) return -1;
    if (r == 0) break;
    n += static_cast<std::size_t>(r);
  }
  return static_cast<long>(n);
}

/// Index of the first byte of `p[0, n)` that is not NUL, or `n` when
/// there is none.
std::size_t saltanul(const unsigned char* p, std::size_t n) {
  static const unsigned char zeri[256] = {};
  std::size_t i = 0;
  while (n - i >= sizeof zeri && std::memcmp(p + i, zeri, sizeof zeri) == 0) i += sizeof zeri;
  while (i < n && p[i] == 0) ++i;
  return i;
}

/// At a NUL of `l`: looks ahead for a byte that is not NUL.  A run of NULs
/// that reaches the end of the file is where the file ends (a power loss
/// between an append's write and its sync can leave the record's place so):
/// -1, as at the end, or with `l.errore` when a read on the way fails.
/// Otherwise the NUL is a byte of the data (0), and nothing after it is
/// needed for reading: no record reads across a NUL, and no white space is
/// one, so it is left as the last byte there is.  Only the end of a line
/// still looked for may lie past it: the rest of the block in hand is
/// looked through for it before that block is dropped, and the first look
/// reads on from there (leggiprimariga).
int guardanul(Lettore& l) {
  if (l.esaurito) return 0;  // a NUL already found to be data, left as the last byte
  // The bytes from here to the end of the block are looked at alone, and
  // once they are all NULs the block is free for what follows them.
  std::size_t i = l.pos;
  for (;; i = 0) {
    i += saltanul(kBloccoCondiviso + i, l.len - i);
    if (i < l.len) break;
    long r = leggiblocco(l.file, reinterpret_cast<char*>(kBloccoCondiviso), kBlocco);
    if (r <= 0) {
      l.pos = l.len = 0;
      l.esaurito = true;
      l.errore = r < 0;
      return -1;
    }
    l.len = static_cast<std::size_t>(r);
  }
  if (l.cercacapo) l.cercacapo = std::memchr(kBloccoCondiviso + i, '\n', l.len - i) == nullptr;
  kBloccoCondiviso[0] = 0;
  l.pos = 0;
  l.len = 1;
  l.esaurito = l.nuldato = true;
  return 0;
}

int guardabyte(Lettore& l) {
  while (l.pos == l.len) {
    if (l.esaurito) return -1;
    long r = l.primoblocco ? leggiprimoblocco(l.file, kBloccoCondiviso)
                      : leggiblocco(l.file, reinterpret_cast<char*>(kBloccoCondiviso), kBlocco);
    if (r <= 0) {
      l.esaurito = true;
      l.errore = r < 0;
      return -1;
    }
    l.len = static_cast<std::size_t>(r);
    l.letti += l.len;
    l.pos = l.primoblocco ? misurabomutf8(kBloccoCondiviso, l.len) : 0;
    l.primoblocco = false;
  }
  int c = kBloccoCondiviso[l.pos];
  return c != 0 ? c : guardanul(l);
}

void saltaspazinelfile(Lettore& l) {
  const unsigned char* blocco = kBloccoCondiviso;
  while (guardabyte(l) >= 0) {
    if (l.cercacapo) {
      // Until the line's end is found, a "\n" stops the skip: the same
      // pass tells where the line ends.
      l.pos += saltaspazinelbloccofinoacapo(blocco + l.pos, l.len - l.pos);
      if (l.pos == l.len) continue;
      if (blocco[l.pos] != '\n') return;
      l.cercacapo = false;
    }
    l.pos += saltaspazinelblocco(blocco + l.pos, l.len - l.pos);
    if (l.pos < l.len) return;
  }
}

/// Reads the next run of bytes that are not white space into `campo` (room
/// for `capacita` + 1 bytes) and returns its length; 0 when there is none or
/// it is longer than `capacita`.
std::size_t leggiparola(Lettore& l, char* campo, std::size_t capacita) {
  saltaspazinelfile(l);
  std::size_t n = 0;
  int c;
  while ((c = guardabyte(l)) >= 0 && !spazio(c)) {
    if (n == capacita) return 0;
    campo[n++] = static_cast<char>(c);
    ++l.pos;
  }
  campo[n] = '\0';
  return n;
}

bool leggiparolanome(Lettore& l, char (&campo)[kMaxCampo + 1]) {
  std::size_t n = leggiparola(l, campo, kMaxCampo);
  return n > 0 && std::strlen(campo) == n;
}

/// Reads the next record, as leggirecord says.
bool leggiuno(Lettore& l, dipendente& d) {
  char stipendio[kMaxStipendio + 1];
  if (!leggiparolanome(l, d.nome) || !leggiparolanome(l, d.cognome)) return false;
  std::size_t n = leggiparola(l, stipendio, kMaxStipendio);
  if (n == 0 || std::strlen(stipendio) != n) return false;
  if (l.errore) return false;  // the salary may go on past the failed read
  char* oltre;
  d.stipendio = std::strtof(stipendio, &oltre);
  // C libraries print infinities and NaNs each their own way.
  return oltre == stipendio + n && std::isfinite(d.stipendio);
}

/// Reads blocks of `file` until one holds a "\n": 1 then, 0 at the end
/// without one, -1 when a read fails.
int trovacapo(Maniglia file) {
  long r;
  do {
    r = leggiblocco(file, reinterpret_cast<char*>(kBloccoCondiviso), kBlocco);
    if (r <= 0) return r < 0 ? -1 : 0;
  } while (std::memchr(kBloccoCondiviso, '\n', static_cast<std::size_t>(r)) == nullptr);
  return 1;
}

/// Reads the first record of `l`, at its first line, which goes on past
/// the block in hand (whose rest holds no "\n"), while the white space it
/// crosses is looked through for the "\n" that makes it a record line
/// (fields hold none); returns what cercaprimariga does.  What follows the
/// record up to the next field is white space that reading skips anyway:
/// it is crossed here too.  Only another field before the line's end, past
/// the block in hand, is read twice: the look goes on past it, and reading
/// comes back to it.
int leggiprimariga(Lettore& l) {
  l.cercacapo = true;
  l.primook = leggiuno(l, l.primo);
  l.pronto = true;
  if (l.primook) saltaspazinelfile(l);
  if (!l.cercacapo) return 1;
  if (l.errore) return -1;
  l.cercacapo = false;
  if (l.nuldato) {
    // Reading stops at that NUL, which makes the data unreadable once the
    // line is a record line: whether it is, the bytes after what the NUL's
    // look-ahead read tell.  The NUL stays the last byte there is.
    int trovato = trovacapo(l.file);
    kBloccoCondiviso[0] = 0;
    return trovato;
  }
  if (l.esaurito) return 0;
  const unsigned char* resto = kBloccoCondiviso + l.pos;
  if (std::memchr(resto, '\n', l.len - l.pos) != nullptr) return 1;
  const std::uint64_t qui = l.letti - l.len + l.pos;
  int trovato = trovacapo(l.file);
  l.pos = l.len = 0;  // the block in hand is gone
  if (trovato <= 0 || !l.primook) {
    l.esaurito = true;  // an unreadable record stops the listing: nothing more is read
    return trovato;
  }
  l.letti = qui;
  return spostalettura(l.file, qui) ? 1 : -1;
}

}  // namespace

void componinomefile(char (&nomefile)[kNomeFile], const char* digitato) {
  std::snprintf(nomefile, sizeof nomefile, "%.*s.txt", static_cast<int>(kMaxNomeDigitato),
                digitato);
}

std::size_t formattarecord(char* riga, std::size_t n, const dipendente& d) {
  int r = std::snprintf(riga, n, "%s %s %.2f%s", d.nome, d.cognome,
                        static_cast<double>(d.stipendio), kFineRiga);
  if (r < 0 || static_cast<std::size_t>(r) >= n) return 0;
  return static_cast<std::size_t>(r);
}

bool aggiungirecord(const char* nomefile, const dipendente& d, Attesa& a) {
  char riga[kMaxRecord];
  std::size_t n = formattarecord(riga, sizeof riga, d);
  return n > 0 && appendiriga(nomefile, riga, n, a);
}

int contodatifile(Maniglia file, int limite) {
  // The two bytes in front carry the end of the previous block; the file
  // starts as if a line end came before it.
  unsigned char* blocco = kBloccoCondiviso;
  blocco[-2] = blocco[-1] = '\n';
  std::uint64_t conto = 0;
  for (bool primo = true;; primo = false) {
    long r = primo ? leggiprimoblocco(file, blocco)
                   : leggiblocco(file, reinterpret_cast<char*>(blocco), kBlocco);
    if (r < 0) return -1;
    if (r == 0) break;
    std::size_t salto = 0;
    if (primo) {
      if (trovabomutf16(blocco, static_cast<std::size_t>(r))) return -1;
      // A UTF-8 mark counts as nothing: the bytes before what follows it are
      // the line end the file starts after.
      salto = misurabomutf8(blocco, static_cast<std::size_t>(r));
      if (salto > 0) blocco[salto - 2] = blocco[salto - 1] = '\n';
    }
    conto += contafinerighe(blocco + salto, static_cast<std::size_t>(r) - salto);
    if (conto >= static_cast<std::uint64_t>(limite)) return limite;
    blocco[-2] = blocco[r - 2];
    blocco[-1] = blocco[r - 1];
  }
  return static_cast<int>(conto);
}

void avvialettore(Lettore& l, Maniglia file) {
  l.file = file;
  l.pos = l.len = 0;
  l.letti = 0;
  l.primoblocco = true;
  l.esaurito = l.errore = l.nuldato = false;
  l.cercacapo = l.pronto = l.primook = false;
}

int cercaprimariga(Lettore& l, Maniglia file) {
  avvialettore(l, file);
  l.primoblocco = false;  // the marks a file may start with are looked at here
  unsigned char* blocco = kBloccoCondiviso;
  std::uint64_t doveblocco = 0;  // where the block in hand starts in the file
  bool crsospeso = false;    // the last block ended in a "\r" that the next byte tells about
  long r;
  std::size_t i;
  // Up to the first byte that is not part of a line end: only line ends.
  for (bool primo = true;; doveblocco += static_cast<std::uint64_t>(r), primo = false) {
    r = primo ? leggiprimoblocco(file, blocco)
              : leggiblocco(file, reinterpret_cast<char*>(blocco), kBlocco);
    if (r <= 0) return r < 0 ? -1 : 0;
    std::size_t n = static_cast<std::size_t>(r);
    std::size_t da = 0;
    if (primo) {
      if (trovabomutf16(blocco, n)) return -1;
      da = misurabomutf8(blocco, n);  // no part of the first line
    }
    // A "\r" without a "\n" after it is a byte of the line, but white space
    // too: reading may start just after it.
    i = crsospeso && blocco[0] != '\n' ? 0 : da + saltafinerighe(blocco + da, n - da);
    if (i < n) break;
    crsospeso = blocco[n - 1] == '\r';
  }
  l.pos = i;
  l.len = static_cast<std::size_t>(r);
  l.letti = doveblocco + l.len;
  // That line is a record line when a "\n" ends it, and reading starts
  // there: everything before it is white space, which reading skips.
  if (std::memchr(blocco + i, '\n', l.len - i) != nullptr) return 1;
  return leggiprimariga(l);
}

bool leggirecord(Lettore& l, dipendente& d) {
  if (l.pronto) {
    l.pronto = false;
    d = l.primo;
    return l.primook;
  }
  return leggiuno(l, d);
}

bool solospazio(Lettore& l) {
  if (l.pronto) return false;  // the first record, read ahead, is still to come
  saltaspazinelfile(l);
  return guardabyte(l) < 0 && !l.errore;
}
