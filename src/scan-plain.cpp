// The rules of the scans, a byte at a time.

#include "scan-plain.h"

namespace {

/// True for a "\n" at `p[0]` that counts: neither right after a "\n" nor
/// the end of a "\r\n" right after one, both of which close an empty line.
bool contafinerigheuno(const unsigned char* p) {
  return p[0] == '\n' && p[-1] != '\n' && !(p[-1] == '\r' && p[-2] == '\n');
}

template <bool kCapo>
std::size_t saltaspazicon(const unsigned char* p, std::size_t n) {
  std::size_t i = 0;
  while (i < n && attraversa<kCapo>(p[i])) ++i;
  return i;
}

}  // namespace

std::uint64_t contafinerighesemplice(const unsigned char* p, std::size_t n) {
  std::uint64_t conto = 0;
  for (std::size_t i = 0; i < n; ++i) conto += contafinerigheuno(p + i);
  return conto;
}

std::size_t saltafinerighesemplice(const unsigned char* p, std::size_t n) {
  std::size_t i = 0;
  while (i < n && (p[i] == '\n' || (p[i] == '\r' && (i + 1 == n || p[i + 1] == '\n')))) ++i;
  return i;
}

std::size_t saltaspazisemplice(const unsigned char* p, std::size_t n) {
  return saltaspazicon<false>(p, n);
}

std::size_t saltaspazifinoacaposemplice(const unsigned char* p, std::size_t n) {
  return saltaspazicon<true>(p, n);
}
