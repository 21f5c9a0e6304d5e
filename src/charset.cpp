// Whether a terminal's characters are UTF-8.

#include "charset.h"

#include <cctype>
#include <cstring>
#include <initializer_list>

namespace {

/// True when `nome` holds `parte`, in any case.
bool contiene(const char* nome, const char* parte) {
  std::size_t k = std::strlen(parte);
  for (; *nome != '\0'; ++nome) {
    std::size_t i = 0;
    // Only the name's bytes are lowercased, so `parte` must be given in lowercase; for example
    // "en_US.UTF-8" matches "utf-8" from its seventh byte.
    while (i < k && nome[i] != '\0' &&
           std::tolower(static_cast<unsigned char>(nome[i])) == parte[i])
      ++i;
    if (i == k) return true;
  }
  return false;
}

}  // namespace

bool caratteriutf8(const char* lcall, const char* lctype, const char* lang, bool iutf8) {
  const char* nome = nullptr;
  // The first set and non-empty value decides alone, so LC_ALL=C with LANG=en_US.UTF-8 falls back
  // to `iutf8`.
  for (const char* v : {lcall, lctype, lang}) {
    if (v != nullptr && *v != '\0') {
      nome = v;
      break;
    }
  }
  if (nome == nullptr || std::strcmp(nome, "C") == 0 || std::strcmp(nome, "POSIX") == 0)
    return iutf8;
  return contiene(nome, "utf-8") || contiene(nome, "utf8");
}
