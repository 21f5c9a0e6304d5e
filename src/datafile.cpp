#include "datafile.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#ifdef __SSE2__
#include <immintrin.h>
#endif

namespace {

/// The shared block.  The 16 bytes in front keep it aligned and hold the two
/// bytes that counting carries from one block to the next.
alignas(16) unsigned char memoriablocco[16 + kBlocco];
unsigned char* const kBloccoCondiviso = memoriablocco + 16;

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
    long r = leggiblocco(l.file, reinterpret_cast<char*>(kBloccoCondiviso), kBlocco);
    if (r <= 0) {
      l.fine = true;
      l.errore = r < 0;
      return -1;
    }
    l.pos = 0;
    l.len = static_cast<std::size_t>(r);
  }
  return kBloccoCondiviso[l.pos];
}

void saltaspazio(lettore& l) {
  while (guardabyte(l) >= 0) {
    l.pos += saltaspazi(kBloccoCondiviso + l.pos, l.len - l.pos);
    if (l.pos < l.len) return;
  }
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
namespace {

/// How many of the "\n" marked in `fini` (bit i for byte i of a group of 64)
/// close an empty line; `finiprima` and `crprima` are the previous group's.
int vuotenelgruppo(std::uint64_t fini, std::uint64_t ritorni, std::uint64_t finiprima,
                   std::uint64_t crprima) {
  std::uint64_t vuota = fini & ((fini << 1 | finiprima >> 63) |
                                ((ritorni << 1 | crprima >> 63) & (fini << 2 | finiprima >> 62)));
  int k = 0;
  for (; vuota != 0; vuota &= vuota - 1) ++k;
  return k;
}

/// The masks of the two bytes before `p`, as if they ended a group.
void maschereprima(const unsigned char* p, std::uint64_t& fini, std::uint64_t& ritorni) {
  fini = std::uint64_t{p[-1] == '\n'} << 63 | std::uint64_t{p[-2] == '\n'} << 62;
  ritorni = std::uint64_t{p[-1] == '\r'} << 63;
}

/// Counts the groups of 64 bytes at the start of `p` and sets `fatti` to the
/// bytes they cover.  Every "\n" is counted in byte lanes; the few that close
/// an empty line are found on bit masks and taken off.
std::uint64_t contagruppisse2(const unsigned char* p, std::size_t n, std::size_t& fatti) {
  const __m128i nl = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  std::uint64_t finiprima, crprima, tutte = 0, vuote = 0;
  maschereprima(p, finiprima, crprima);
  std::size_t i = 0;
  while (n - i >= 64) {
    // Each lane gains at most 4 a group: 63 groups before it is summed.
    std::size_t gruppi = std::min<std::size_t>((n - i) / 64, 63);
    __m128i somma = _mm_setzero_si128();
    for (std::size_t g = 0; g < gruppi; ++g, i += 64) {
      std::uint64_t fini = 0, ritorni = 0;
      for (int k = 0; k < 4; ++k) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16 * k));
        __m128i e = _mm_cmpeq_epi8(v, nl);
        somma = _mm_sub_epi8(somma, e);
        fini |= static_cast<std::uint64_t>(_mm_movemask_epi8(e)) << (16 * k);
        ritorni |= static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr))) << (16 * k);
      }
      vuote += vuotenelgruppo(fini, ritorni, finiprima, crprima);
      finiprima = fini;
      crprima = ritorni;
    }
    __m128i parziali = _mm_sad_epu8(somma, _mm_setzero_si128());
    // Each half holds a sum below 2^16: its low 32 bits are all of it, and
    // this works on 32-bit x86 too.
    tutte += static_cast<std::uint32_t>(_mm_cvtsi128_si32(parziali)) +
             static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(parziali, 8)));
  }
  fatti = i;
  return tutte - vuote;
}

#if defined(__GNUC__) && defined(__x86_64__)
#define VELMORA_AVX2 1
/// The same count as contagruppisse2, 32 bytes at a time, for CPUs with AVX2.
__attribute__((target("avx2"))) std::uint64_t contagruppiavx2(const unsigned char* p,
                                                              std::size_t n, std::size_t& fatti) {
  const __m256i nl = _mm256_set1_epi8('\n');
  const __m256i cr = _mm256_set1_epi8('\r');
  std::uint64_t finiprima, crprima, tutte = 0, vuote = 0;
  maschereprima(p, finiprima, crprima);
  std::size_t i = 0;
  while (n - i >= 64) {
    // Each lane gains at most 2 a group: 127 groups before it is summed.
    std::size_t gruppi = std::min<std::size_t>((n - i) / 64, 127);
    __m256i somma = _mm256_setzero_si256();
    for (std::size_t g = 0; g < gruppi; ++g, i += 64) {
      std::uint64_t fini = 0, ritorni = 0;
      for (int k = 0; k < 2; ++k) {
        __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 32 * k));
        __m256i e = _mm256_cmpeq_epi8(v, nl);
        somma = _mm256_sub_epi8(somma, e);
        fini |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(e)))
                << (32 * k);
        ritorni |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(
                       _mm256_movemask_epi8(_mm256_cmpeq_epi8(v, cr))))
                   << (32 * k);
      }
      vuote += vuotenelgruppo(fini, ritorni, finiprima, crprima);
      finiprima = fini;
      crprima = ritorni;
    }
    __m256i parziali = _mm256_sad_epu8(somma, _mm256_setzero_si256());
    tutte += static_cast<std::uint64_t>(_mm256_extract_epi64(parziali, 0)) +
             static_cast<std::uint64_t>(_mm256_extract_epi64(parziali, 1)) +
             static_cast<std::uint64_t>(_mm256_extract_epi64(parziali, 2)) +
             static_cast<std::uint64_t>(_mm256_extract_epi64(parziali, 3));
  }
  fatti = i;
  return tutte - vuote;
}
#endif

}  // namespace

std::uint64_t contafinerighesse2(const unsigned char* p, std::size_t n) {
  std::size_t fatti;
  std::uint64_t conto = contagruppisse2(p, n, fatti);
  return conto + contafinerighesemplice(p + fatti, n - fatti);
}

std::uint64_t contafinerighe(const unsigned char* p, std::size_t n) {
  std::size_t fatti;
#ifdef VELMORA_AVX2
  static const bool avx2 = __builtin_cpu_supports("avx2");
  std::uint64_t conto = avx2 ? contagruppiavx2(p, n, fatti) : contagruppisse2(p, n, fatti);
#else
  std::uint64_t conto = contagruppisse2(p, n, fatti);
#endif
  return conto + contafinerighesemplice(p + fatti, n - fatti);
}
#else
std::uint64_t contafinerighesse2(const unsigned char* p, std::size_t n) {
  return contafinerighesemplice(p, n);
}

std::uint64_t contafinerighe(const unsigned char* p, std::size_t n) {
  return contafinerighesemplice(p, n);
}
#endif

int contodatifile(int file, int limite) {
  // The two bytes in front carry the end of the previous block; the file
  // starts as if a line end came before it.
  unsigned char* blocco = kBloccoCondiviso;
  blocco[-2] = blocco[-1] = '\n';
  std::uint64_t conto = 0;
  for (;;) {
    long r = leggiblocco(file, reinterpret_cast<char*>(blocco), kBlocco);
    if (r < 0) return -1;
    if (r == 0) break;
    conto += contafinerighe(blocco, static_cast<std::size_t>(r));
    if (conto >= static_cast<std::uint64_t>(limite)) return limite;
    blocco[-2] = blocco[r - 2];
    blocco[-1] = blocco[r - 1];
  }
  return static_cast<int>(conto);
}

void avvialettore(lettore& l, int file) {
  l.file = file;
  l.pos = l.len = 0;
  l.fine = l.errore = false;
}

bool leggirecord(lettore& l, dipendente& d) {
  char stipendio[kMaxStipendio + 1];
  if (!leggiparolanome(l, d.nome) || !leggiparolanome(l, d.cognome)) return false;
  std::size_t n = leggiparola(l, stipendio, kMaxStipendio);
  if (n == 0 || std::strlen(stipendio) != n) return false;
  if (l.errore) return false;  // the salary may go on past the failed read
  char* fine;
  d.stipendio = std::strtof(stipendio, &fine);
  // C libraries print infinities and NaNs each their own way.
  return fine == stipendio + n && std::isfinite(d.stipendio);
}

bool solospazio(lettore& l) {
  saltaspazio(l);
  return guardabyte(l) < 0 && !l.errore;
}

#ifdef __SSE2__
std::size_t saltaspazi(const unsigned char* p, std::size_t n) {
  const __m128i blank = _mm_set1_epi8(' ');
  const __m128i tab = _mm_set1_epi8('\t');
  const __m128i quattro = _mm_set1_epi8(4);
  std::size_t i = 0;
  for (; n - i >= 16; i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    // \t to \r are the bytes whose distance from \t is at most 4, unsigned.
    __m128i t = _mm_sub_epi8(v, tab);
    __m128i controllo = _mm_cmpeq_epi8(_mm_min_epu8(t, quattro), t);
    __m128i bianchi = _mm_or_si128(controllo, _mm_cmpeq_epi8(v, blank));
    unsigned altri = ~static_cast<unsigned>(_mm_movemask_epi8(bianchi)) & 0xFFFFu;
    if (altri != 0) return i + static_cast<std::size_t>(__builtin_ctz(altri));
  }
  while (i < n && spazio(p[i])) ++i;
  return i;
}
#else
std::size_t saltaspazi(const unsigned char* p, std::size_t n) {
  std::size_t i = 0;
  while (i < n && spazio(p[i])) ++i;
  return i;
}
#endif

bool nomedispositivo(const char* nomefile) {
  const char* componente = nomefile;
  if (std::isalpha(static_cast<unsigned char>(nomefile[0])) && nomefile[1] == ':')
    componente = nomefile + 2;
  for (const char* c = componente; *c != '\0'; ++c)
    if (*c == '\\' || *c == '/') componente = c + 1;
  std::string base(componente, std::strcspn(componente, ".:"));
  while (!base.empty() && (base.back() == ' ' || base.back() == '.')) base.pop_back();
  for (char& c : base)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (const char* nome : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
    if (base == nome) return true;
  if (base.size() < 4 || (base.compare(0, 3, "COM") != 0 && base.compare(0, 3, "LPT") != 0))
    return false;
  std::string numero = base.substr(3);
  return (numero.size() == 1 && numero[0] >= '0' && numero[0] <= '9') ||
         numero == "\xC2\xB9" || numero == "\xC2\xB2" || numero == "\xC2\xB3";
}

namespace {
int attesalucchetto = 10000;
}  // namespace

std::size_t (*scritturaparziale)(std::size_t n) = nullptr;

void impostaattesalucchetto(int millisecondi) { attesalucchetto = millisecondi; }

bool attendilucchetto(const std::function<bool()>& prova) {
  using orologio = std::chrono::steady_clock;
  const orologio::time_point limite = orologio::now() + std::chrono::milliseconds(attesalucchetto);
  for (;;) {
    if (prova()) return true;
    if (orologio::now() >= limite) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
}
