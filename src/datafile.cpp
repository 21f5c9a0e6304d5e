#include "datafile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

/// The most bytes of a salary field read back from a file.
const std::size_t kMaxStipendio = 255;

bool spazio(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

/// True for a "\n" at `p[0]` that counts: neither right after a "\n" nor
/// the end of a "\r\n" right after one, both of which close an empty line.
bool contafinerigheuno(const unsigned char* p) {
  return p[0] == '\n' && p[-1] != '\n' && !(p[-1] == '\r' && p[-2] == '\n');
}

std::uint64_t contafinerighesemplice(const unsigned char* p, std::size_t n) {
  std::uint64_t conto = 0;
  for (std::size_t i = 0; i < n; ++i) conto += contafinerigheuno(p + i);
  return conto;
}

int guardabyte(lettore& l) {
  if (l.pos == l.len) {
    if (l.fine) return -1;
    long r = leggiblocco(l.file, l.blocco, sizeof l.blocco);
    if (r <= 0) {
      l.fine = true;
      return -1;
    }
    l.pos = 0;
    l.len = static_cast<std::size_t>(r);
  }
  return static_cast<unsigned char>(l.blocco[l.pos]);
}

void saltaspazio(lettore& l) {
  int c;
  while ((c = guardabyte(l)) >= 0 && spazio(c)) ++l.pos;
}

/// Reads the next run of bytes that are not white space into `campo` (room
/// for `capacita` + 1 bytes) and returns its length; 0 when there is none or
/// it is longer than `capacita`.
std::size_t leggiparola(lettore& l, char* campo, std::size_t capacita) {
  saltaspazio(l);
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

bool leggiparolanome(lettore& l, char (&campo)[kMaxCampo + 1]) {
  std::size_t n = leggiparola(l, campo, kMaxCampo);
  return n > 0 && std::strlen(campo) == n;
}

/// Length of the well-formed UTF-8 character at `p`, 0 when there is none.
std::size_t lunghezzautf8(const unsigned char* p) {
  unsigned char c = p[0];
  std::size_t n;
  unsigned char min = 0x80, max = 0xBF;  // range of the second byte
  if (c >= 0xC2 && c <= 0xDF) n = 2;
  else if (c >= 0xE0 && c <= 0xEF) n = 3;
  else if (c >= 0xF0 && c <= 0xF4) n = 4;
  else return 0;
  if (c == 0xE0) min = 0xA0;
  if (c == 0xED) max = 0x9F;
  if (c == 0xF0) min = 0x90;
  if (c == 0xF4) max = 0x8F;
  if (p[1] < min || p[1] > max) return 0;
  for (std::size_t i = 2; i < n; ++i)
    if (p[i] < 0x80 || p[i] > 0xBF) return 0;
  return n;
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

bool aggiungirecord(const char* nomefile, const dipendente& d) {
  char riga[128];
  std::size_t n = formattarecord(riga, sizeof riga, d);
  return n > 0 && appendiriga(nomefile, riga, n);
}

#ifdef __SSE2__
std::uint64_t contafinerighe(const unsigned char* p, std::size_t n) {
  const __m128i nl = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i zero = _mm_setzero_si128();
  std::uint64_t conto = 0;
  std::size_t i = 0;
  while (n - i >= 16) {
    // Each byte lane counts up to 255 line ends before it is summed.
    std::size_t giri = (n - i) / 16 < 255 ? (n - i) / 16 : 255;
    __m128i somma = zero;
    for (std::size_t g = 0; g < giri; ++g, i += 16) {
      __m128i c0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      __m128i c1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i - 1));
      __m128i c2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i - 2));
      __m128i vuota = _mm_or_si128(
          _mm_cmpeq_epi8(c1, nl),
          _mm_and_si128(_mm_cmpeq_epi8(c1, cr), _mm_cmpeq_epi8(c2, nl)));
      somma = _mm_sub_epi8(somma, _mm_andnot_si128(vuota, _mm_cmpeq_epi8(c0, nl)));
    }
    __m128i parziali = _mm_sad_epu8(somma, zero);
    conto += static_cast<std::uint64_t>(_mm_cvtsi128_si32(parziali)) +
             static_cast<std::uint64_t>(_mm_cvtsi128_si32(_mm_srli_si128(parziali, 8)));
  }
  return conto + contafinerighesemplice(p + i, n - i);
}
#else
std::uint64_t contafinerighe(const unsigned char* p, std::size_t n) {
  return contafinerighesemplice(p, n);
}
#endif

int contodatifile(int file, int limite) {
  // Two bytes in front carry the end of the previous block; the file starts
  // as if a line end came before it.
  static_assert(kBlocco >= 2, "the block must hold the two bytes carried");
  unsigned char blocco[2 + kBlocco];
  blocco[0] = blocco[1] = '\n';
  std::uint64_t conto = 0;
  for (;;) {
    long r = leggiblocco(file, reinterpret_cast<char*>(blocco) + 2, kBlocco);
    if (r <= 0) break;
    conto += contafinerighe(blocco + 2, static_cast<std::size_t>(r));
    if (conto >= static_cast<std::uint64_t>(limite)) return limite;
    blocco[0] = blocco[r];
    blocco[1] = blocco[r + 1];
  }
  return static_cast<int>(conto);
}

void avvialettore(lettore& l, int file) {
  l.file = file;
  l.pos = l.len = 0;
  l.fine = false;
}

bool leggirecord(lettore& l, dipendente& d) {
  char stipendio[kMaxStipendio + 1];
  if (!leggiparolanome(l, d.nome) || !leggiparolanome(l, d.cognome)) return false;
  std::size_t n = leggiparola(l, stipendio, kMaxStipendio);
  if (n == 0 || std::strlen(stipendio) != n) return false;
  char* fine;
  d.stipendio = std::strtof(stipendio, &fine);
  return fine == stipendio + n;
}

bool solospazio(lettore& l) {
  saltaspazio(l);
  return guardabyte(l) < 0;
}

void campovisibile(char* testo, const char* campo) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(campo);
  while (*p != '\0') {
    std::size_t n = *p >= 0x20 && *p < 0x7F ? 1 : lunghezzautf8(p);
    bool c1 = n == 2 && p[0] == 0xC2 && p[1] < 0xA0;
    if (n == 0 || c1) {
      *testo++ = '?';
      p += n == 0 ? 1 : n;
      continue;
    }
    std::memcpy(testo, p, n);
    testo += n;
    p += n;
  }
  *testo = '\0';
}
