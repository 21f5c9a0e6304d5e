// Finding a data file's name: the candidates in the folder that the typed
// text names, their longest common start, and their listing.  The folder
// is read once, and its listing tells most entries' types: a name that
// does not begin with the typed start costs nothing more than the listing,
// and only a name that already looks like a candidate (the suffix, the
// typed start, the field's room) and whose type the listing leaves open (a
// link, a file system that does not say) costs a look at the file.

#include "completion.h"

#include <algorithm>
#include <cstring>

#include "filesystem.h"
#include "utf8.h"

namespace {

const char kSuffisso[] = ".txt";
const std::size_t kLunghezzaSuffisso = sizeof kSuffisso - 1;
/// The most names the listing shows.
const std::size_t kMaxElencati = 100;
/// Columns between two names of the listing, beyond the widest.
const std::size_t kSpazio = 2;
/// The screen's width when it does not say.
const std::size_t kLarghezzaSolita = 80;

/// The next piece of a name as names are compared, at the `n` > 0 bytes
/// from `p`: a well-formed UTF-8 character whole, or one byte, so that a
/// common start never ends inside a character.  Its value goes into
/// `valore`, a byte that is not part of a character apart from every
/// character, in upper case when `senzacaso`.  Returns its length.
std::size_t pezzonome(const unsigned char* p, std::size_t n, bool senzacaso, char32_t& valore) {
  std::size_t k = lunghezzautf8(p, n);
  if (k > 0) {
    valore = puntoutf8(p, k);
  } else {
    k = 1;
    valore = p[0] < 0x80 ? p[0] : 0x110000 + p[0];
  }
  if (senzacaso && valore < 0x110000) valore = maiuscola(valore);
  return k;
}

/// How far the `na` bytes of `a` and the `nb` bytes of `b` agree from
/// their starts, piece by piece: `ia` bytes of `a` with `ib` bytes of `b`
/// (the same bytes unless `senzacaso`).
void accordo(const char* a, std::size_t na, const char* b, std::size_t nb, bool senzacaso,
             std::size_t& ia, std::size_t& ib) {
  const unsigned char* pa = reinterpret_cast<const unsigned char*>(a);
  const unsigned char* pb = reinterpret_cast<const unsigned char*>(b);
  ia = ib = 0;
  while (ia < na && ib < nb) {
    char32_t va, vb;
    std::size_t ka = pezzonome(pa + ia, na - ia, senzacaso, va);
    std::size_t kb = pezzonome(pb + ib, nb - ib, senzacaso, vb);
    if (va != vb) return;
    ia += ka;
    ib += kb;
  }
}

/// True when the `n` bytes of `nome` end in ".txt" (in any ASCII case when
/// `senzacaso`) after at least one byte more.
bool finiscesuffisso(const char* nome, std::size_t n, bool senzacaso) {
  if (n <= kLunghezzaSuffisso) return false;
  const char* suffisso = nome + n - kLunghezzaSuffisso;
  for (std::size_t i = 0; i < kLunghezzaSuffisso; ++i) {
    char c = suffisso[i];
    if (senzacaso && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kSuffisso[i]) return false;
  }
  return true;
}

/// The columns that the text `t` takes on a screen.
std::size_t colonne(const std::string& t) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(t.data());
  std::size_t n = 0;
  for (std::size_t i = 0; i < t.size();) {
    std::size_t k = lunghezzautf8(p + i, t.size() - i);
    if (k == 0) {
      ++n;
      ++i;
      continue;
    }
    char32_t c = puntoutf8(p + i, k);
    n += colonnedi(c);
    i += k;
  }
  return n;
}

}  // namespace

Completamento completa(const char* digitato, std::size_t n, std::size_t capacita,
                       bool senzacaso) {
  Completamento c;
  c.testo.assign(digitato, n);
  if (std::memchr(digitato, '\0', n) != nullptr) return c;  // names no file
  std::size_t base = cercacomponente(digitato, n);
  const std::string cartella(digitato, base);
  const char* parte = digitato + base;
  const std::size_t nparte = n - base;
  const bool nascosti = nparte > 0 && parte[0] == '.';
  std::string percorso = cartella;
  // The listing gives only the names that may begin with the typed part.
  const InizioVoce inizio = {parte, nparte, senzacaso};
  leggicartella(cartella.c_str(), inizio, [&](const char* nome, TipoVoce tipo) {
    if (tipo == TipoVoce::altro) return;
    std::size_t lunghezza = std::strlen(nome);
    if (!finiscesuffisso(nome, lunghezza, senzacaso)) return;
    std::size_t senza = lunghezza - kLunghezzaSuffisso;
    if (base + senza > capacita || (nome[0] == '.' && !nascosti)) return;
    std::size_t ip, in;
    accordo(parte, nparte, nome, senza, senzacaso, ip, in);
    if (ip < nparte) return;
    if (tipo == TipoVoce::dacontrollare) {
      percorso.replace(base, std::string::npos, nome, lunghezza);
      if (trovafile(percorso.c_str()) != Presenza::regolare) return;
    }
    c.nomi.emplace_back(nome, senza);
  });
  if (c.nomi.empty()) return c;
  std::sort(c.nomi.begin(), c.nomi.end());
  // The common start, in the spelling of the first name: the typed part
  // stays as typed unless something is added to it.
  const std::string& primo = c.nomi.front();
  std::size_t comune = primo.size();
  for (const std::string& altro : c.nomi) {
    std::size_t ia, ib;
    accordo(primo.data(), comune, altro.data(), altro.size(), senzacaso, ia, ib);
    comune = ia;
  }
  std::size_t ip, digitati;
  accordo(parte, nparte, primo.data(), primo.size(), senzacaso, ip, digitati);
  if (comune > digitati) c.testo = cartella + primo.substr(0, comune);
  return c;
}

std::string elencocandidati(const std::vector<std::string>& nomi, std::size_t larghezza) {
  std::size_t quanti = std::min(nomi.size(), kMaxElencati);
  std::vector<std::string> mostrati;
  std::vector<std::size_t> larghi;
  std::size_t massimo = 0;
  for (std::size_t i = 0; i < quanti; ++i) {
    mostrati.push_back(testoesterno(nomi[i].data(), nomi[i].size()));
    larghi.push_back(colonne(mostrati.back()));
    massimo = std::max(massimo, larghi.back());
  }
  if (larghezza == 0) larghezza = kLarghezzaSolita;
  // A row stops short of the last column: a console that wraps as soon as
  // it is written to would otherwise add an empty row.
  const std::size_t passo = massimo + kSpazio;
  const std::size_t perriga = std::max<std::size_t>(1, (larghezza - 1 + kSpazio) / passo);
  std::string elenco;
  for (std::size_t i = 0; i < quanti; ++i) {
    elenco += mostrati[i];
    bool ultimo = (i + 1) % perriga == 0 || i + 1 == quanti;
    if (ultimo) elenco += '\n';
    else elenco.append(passo - larghi[i], ' ');
  }
  if (nomi.size() > kMaxElencati) elenco += "...\n";
  return elenco;
}
