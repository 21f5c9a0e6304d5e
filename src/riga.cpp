// The line editor.  The screen is drawn by comparing the line's bytes with
// those of the line as last drawn: from the first character that differs,
// the line is written again and what the old one left beyond its end
// erased; a character typed at the line's end is simply written.  Cursor
// moves are relative (CR, CUU/CUD, CUF/CUB), from the row where the prompt
// line starts, which is why a line taller than the screen is drawn afresh
// under its prompt instead.

#include "riga.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "utf8.h"

namespace {

const std::size_t kMaxCronologia = 50;
/// Every line entered, the oldest first: in memory only.
std::vector<std::string> cronologia;

const unsigned char kSpazi[] = "        ";  // a tab's columns, at most 8
const unsigned char kCaret[] = "^";
const unsigned char kIgnoto[] = "?";

/// The letter after "^" that shows the control byte `c` ("^[" for ESC,
/// "^?" for DEL).
const unsigned char* lettera(unsigned char c) {
  static const std::array<unsigned char, 256> lettere = [] {
    std::array<unsigned char, 256> t{};
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<unsigned char>(i ^ 0x40);
    return t;
  }();
  return &lettere[c];
}

// ---- characters in the bytes of a line ----

/// Length of the unit at `b[i]`: a well-formed UTF-8 form, or one byte.
std::size_t unita(const unsigned char* b, std::size_t n, std::size_t i, bool utf8) {
  if (!utf8 || b[i] < 0x80) return 1;
  std::size_t k = lunghezzautf8(b + i, n - i);
  return k == 0 ? 1 : k;
}

/// True when the unit at `b[i]` is a combining mark.
bool marca(const unsigned char* b, std::size_t n, std::size_t i, bool utf8) {
  if (!utf8 || b[i] < 0x80) return false;
  std::size_t k = lunghezzautf8(b + i, n - i);
  return k > 0 && combinante(puntoutf8(b + i, k));
}

/// Where the character that starts at `i` ends: its unit and the marks on it.
std::size_t finecarattere(const unsigned char* b, std::size_t n, std::size_t i, bool utf8) {
  std::size_t j = i + unita(b, n, i, utf8);
  while (j < n && marca(b, n, j, utf8)) j += unita(b, n, j, utf8);
  return j;
}

std::size_t dopo(const Riga& r, std::size_t i) { return finecarattere(r.byte, r.n, i, r.utf8); }

/// Where the character before `k` > 0 starts.
std::size_t prima(const Riga& r, std::size_t k) {
  std::size_t i = 0, ultimo = 0;
  while (i < k) {
    ultimo = i;
    i = dopo(r, i);
  }
  return ultimo;
}

bool bianco(const Riga& r, std::size_t i) { return r.byte[i] == ' ' || r.byte[i] == '\t'; }

/// Where the word before `k` starts: back over spaces and tabs, then over
/// the rest up to the previous space or tab.
std::size_t parolaprima(const Riga& r, std::size_t k) {
  while (k > 0 && bianco(r, prima(r, k))) k = prima(r, k);
  while (k > 0 && !bianco(r, prima(r, k))) k = prima(r, k);
  return k;
}

/// Where the word after `k` ends: on over spaces and tabs, then over the
/// rest up to the next space or tab.
std::size_t paroladopo(const Riga& r, std::size_t k) {
  while (k < r.n && bianco(r, k)) k = dopo(r, k);
  while (k < r.n && !bianco(r, k)) k = dopo(r, k);
  return k;
}

// ---- the cells a line takes on the screen ----

Posto normale(Posto p, std::size_t larghezza) {
  if (p.colonna >= larghezza) return {p.riga + 1, 0};
  return p;
}

bool primadi(Posto a, Posto b) {
  return a.riga < b.riga || (a.riga == b.riga && a.colonna < b.colonna);
}

bool uguale(Posto a, Posto b) { return a.riga == b.riga && a.colonna == b.colonna; }

/// What is written at one place: a character's glyph, the marks over it, a
/// half of a "^X", a tab's spaces, or the padding before a wide character.
struct Cella {
  Posto posto;
  const unsigned char* testo;
  std::size_t n;
  std::size_t colonne;
  std::size_t carattere;  // where the character it draws starts in the line
  bool riempitivo;        // the padding before a wide character
};

/// The walk through the cells of a line, one character at a time.
struct Passo {
  const unsigned char* b;
  std::size_t n;
  bool utf8;
  std::size_t larghezza;
  std::size_t i;   // the next character
  Posto p;         // where its first cell goes; a full row is colonna == larghezza
  Cella coda[3];
  std::size_t ncoda = 0, dato = 0;
};

Passo passo(const unsigned char* b, std::size_t n, bool utf8, std::size_t larghezza,
            std::size_t i, Posto p) {
  Passo s{b, n, utf8, larghezza, i, p, {}, 0, 0};
  return s;
}

/// Puts a cell at the walk's place, wrapping first when it does not fit in
/// the row: a wide character one column short of it leaves a padding space
/// in the last column, so that nothing old stays there.
void colloca(Passo& s, const unsigned char* t, std::size_t n, std::size_t colonne) {
  if (colonne > 0 && s.p.colonna + colonne > s.larghezza) {
    if (s.p.colonna < s.larghezza) s.coda[s.ncoda++] = Cella{s.p, kSpazi, 1, 1, s.i, true};
    s.p = {s.p.riga + 1, 0};
  }
  s.coda[s.ncoda++] = Cella{s.p, t, n, colonne, s.i, false};
  s.p.colonna += colonne;
}

/// The cells of the character at `s.i`, as a terminal's own echo would show
/// it: a tab as spaces up to the next multiple of 8 within its row, a
/// control byte as "^X", what would disturb the screen as "?".
void celle(Passo& s) {
  const unsigned char* b = s.b + s.i;
  std::size_t u = unita(s.b, s.n, s.i, s.utf8);
  std::size_t fine = finecarattere(s.b, s.n, s.i, s.utf8);
  unsigned char c = b[0];
  s.ncoda = s.dato = 0;
  if (c == '\t') {
    std::size_t colonna = s.p.colonna >= s.larghezza ? 0 : s.p.colonna;
    std::size_t fermata = std::min((colonna / 8 + 1) * 8, s.larghezza);
    colloca(s, kSpazi, fermata - colonna, fermata - colonna);
  } else if (c < 0x20 || c == 0x7F) {
    colloca(s, kCaret, 1, 1);
    colloca(s, lettera(c), 1, 1);
  } else if (c < 0x80) {
    colloca(s, b, 1, 1);
  } else if (!s.utf8 || u == 1) {
    bool visto = !s.utf8 && c >= 0xA0;  // C1 controls and broken forms hidden
    colloca(s, visto ? b : kIgnoto, 1, 1);
  } else {
    char32_t punto = puntoutf8(b, u);
    if (nascosto(punto)) colloca(s, kIgnoto, 1, 1);
    else colloca(s, b, u, colonnedi(punto));
  }
  if (fine > s.i + u) colloca(s, b + u, fine - s.i - u, 0);  // the marks over it
  s.i = fine;
}

bool prossima(Passo& s, Cella& c) {
  if (s.dato == s.ncoda) {
    if (s.i >= s.n) return false;
    celle(s);
  }
  c = s.coda[s.dato++];
  return true;
}

Passo passoriga(const Riga& r, const Vista& v) {
  return passo(r.byte, r.n, r.utf8, v.larghezza, 0, v.inizio);
}

/// Where the character at `k` shows (past a padding), or where the line
/// ends when `k` is its length.
Posto postodi(const Riga& r, const Vista& v, std::size_t k) {
  Passo s = passoriga(r, v);
  Cella c;
  while (prossima(s, c))
    if (c.carattere == k && !c.riempitivo) return normale(c.posto, v.larghezza);
  return normale(s.p, v.larghezza);
}

// ---- the plain form ----

/// A row that never ends: the plain form wraps nothing itself.
const std::size_t kSenzaFine = static_cast<std::size_t>(-1) / 4;

/// A line as the plain form draws it, its cells one after the other from
/// the column `inizio` (a tab as the spaces up to its stop, so that a count
/// of columns is a count of backspaces).
struct Piana {
  std::string testo;        // the cells' bytes
  std::size_t fine = 0;     // the column where they end
  std::size_t cursore = 0;  // the column where the character at the cursor starts
  std::string coda;         // the bytes of the characters from the cursor on
};

Piana piana(const unsigned char* b, std::size_t n, bool utf8, std::size_t inizio,
            std::size_t cursore) {
  Piana p;
  Passo s = passo(b, n, utf8, kSenzaFine, 0, {0, inizio});
  p.cursore = kSenzaFine;
  Cella c;
  while (prossima(s, c)) {
    if (c.carattere >= cursore && p.cursore == kSenzaFine) p.cursore = c.posto.colonna;
    p.testo.append(reinterpret_cast<const char*>(c.testo), c.n);
    if (c.carattere >= cursore) p.coda.append(reinterpret_cast<const char*>(c.testo), c.n);
  }
  p.fine = s.p.colonna;
  if (p.cursore == kSenzaFine) p.cursore = p.fine;
  return p;
}

Piana pianadi(const Riga& r, const Vista& v) {
  return piana(r.byte, r.n, r.utf8, v.inizio.colonna, r.cursore);
}

/// Takes note that the screen shows the line `r` in the plain form `p`.
void disegnatapiana(const Riga& r, Vista& v, const Piana& p) {
  std::memcpy(v.disegnati, r.byte, r.n);
  v.ndisegnati = r.n;
  v.fine = {0, p.fine};
  v.cursore = {0, p.cursore};
  v.dopocursore = p.coda;
}

/// True when `r` is what was drawn less characters at its end.
bool accorciata(const Riga& r, const Vista& v) {
  if (r.n >= v.ndisegnati || std::memcmp(r.byte, v.disegnati, r.n) != 0) return false;
  std::size_t i = 0;
  while (i < r.n) i = finecarattere(v.disegnati, v.ndisegnati, i, r.utf8);
  return i == r.n;
}

/// Writes the line `p` over what stands in its row and takes the cursor
/// back to its place; `scritto` is how far the row's old text went.
void scrivipiana(const Piana& p, std::size_t scritto, std::string& eco) {
  eco += p.testo;
  std::size_t fine = std::max(scritto, p.fine);
  eco.append(fine - p.fine, ' ');
  eco.append(fine - p.cursore, '\b');
}

/// The plain form of a change: typed at the end, the new text; erased at
/// the end, "\b \b" for each column; anything else, the prompt line and
/// the line again from the row's start.
void disegnapiana(const Riga& r, Vista& v, std::string& eco) {
  Piana nuova = pianadi(r, v);
  bool stessa = r.n == v.ndisegnati && std::memcmp(r.byte, v.disegnati, r.n) == 0;
  if (stessa && nuova.cursore == v.cursore.colonna) return;
  bool allafine = r.cursore == r.n && uguale(v.cursore, v.fine);
  Piana vecchia = piana(v.disegnati, v.ndisegnati, r.utf8, v.inizio.colonna, v.ndisegnati);
  if (allafine && nuova.testo.compare(0, vecchia.testo.size(), vecchia.testo) == 0) {
    eco.append(nuova.testo, vecchia.testo.size(), std::string::npos);
  } else if (allafine && accorciata(r, v) && nuova.fine < vecchia.fine) {
    for (std::size_t i = nuova.fine; i < vecchia.fine; ++i) eco += "\b \b";
  } else {
    eco += '\r';
    eco += v.prompt;
    scrivipiana(nuova, vecchia.fine, eco);
  }
  disegnatapiana(r, v, nuova);
}

/// VREPRINT in the plain form: a line end, the prompt line and the line.
void ristampapiana(const Riga& r, Vista& v, std::string& eco) {
  eco += '\n';
  eco += v.prompt;
  Piana p = pianadi(r, v);
  scrivipiana(p, 0, eco);
  disegnatapiana(r, v, p);
}

// ---- drawing ----

void sequenza(std::size_t n, char finale, std::string& eco) {
  eco += "\x1b[";
  if (n > 1) eco += std::to_string(n);
  eco += finale;
}

/// Ends the doubt about a prompt that filled its row: a space and a CR
/// bring every terminal to the start of the next row.
void risolvi(Vista& v, std::string& eco) {
  if (!v.ambiguo) return;
  eco += " \r";
  v.ambiguo = false;
}

/// Moves the terminal's cursor to `dove`.
void va(Vista& v, Posto dove, std::string& eco) {
  if (uguale(dove, v.cursore)) return;
  risolvi(v, eco);
  if (dove.riga < v.cursore.riga) sequenza(v.cursore.riga - dove.riga, 'A', eco);
  if (dove.riga > v.cursore.riga) sequenza(dove.riga - v.cursore.riga, 'B', eco);
  if (dove.colonna == 0 && v.cursore.colonna != 0) eco += '\r';
  else if (dove.colonna > v.cursore.colonna) sequenza(dove.colonna - v.cursore.colonna, 'C', eco);
  else if (dove.colonna < v.cursore.colonna) sequenza(v.cursore.colonna - dove.colonna, 'D', eco);
  v.cursore = dove;
}

void scrivicella(Vista& v, const Cella& c, std::string& eco) {
  eco.append(reinterpret_cast<const char*>(c.testo), c.n);
  v.cursore = {c.posto.riga, c.posto.colonna + c.colonne};
  v.ambiguo = false;
}

/// Writes the rest of the walk's cells.  A line that ends in the last
/// column does not leave the cursor there: some terminals hold it there and
/// wrap at the next character, others have moved on, so a space and a CR
/// take it to the next row on both.
void scrivifino(Vista& v, Passo& s, std::string& eco) {
  Cella c;
  while (prossima(s, c)) scrivicella(v, c, eco);
  if (v.cursore.colonna >= v.larghezza) {
    eco += " \r";
    v.cursore = {v.cursore.riga + 1, 0};
  }
}

/// Takes note that the screen now shows the line `r`, which ends at `fine`.
void disegnata(const Riga& r, Vista& v, Posto fine) {
  std::memcpy(v.disegnati, r.byte, r.n);
  v.ndisegnati = r.n;
  v.fine = fine;
}

/// Typed at the end of the line: the new characters are written after the
/// old ones (marks over the last character after it, where it stands on the
/// cursor's row).  False when the change is not such an append.
bool accoda(const Riga& r, Vista& v, std::string& eco) {
  std::size_t k = v.ndisegnati;
  if (r.cursore != r.n || k > r.n || !uguale(v.cursore, v.fine) ||
      std::memcmp(v.disegnati, r.byte, k) != 0)
    return false;
  if (k < r.n && marca(r.byte, r.n, k, r.utf8)) {
    if (k == 0 || v.fine.colonna == 0) return false;
    std::size_t j = k;
    while (j < r.n && marca(r.byte, r.n, j, r.utf8)) j += unita(r.byte, r.n, j, r.utf8);
    eco.append(reinterpret_cast<const char*>(r.byte + k), j - k);
    k = j;
  }
  Passo s = passo(r.byte, r.n, r.utf8, v.larghezza, k, v.fine);
  scrivifino(v, s, eco);
  disegnata(r, v, v.cursore);
  return true;
}

/// Where the first character that differs between the line as drawn and
/// the line `r` starts: the bytes are compared, not what the cells show,
/// since characters that show alike ("?") are still different ones.  Before
/// it both lines hold the same characters, so they stand in the same cells.
std::size_t primadiversa(const Riga& r, const Vista& v) {
  std::size_t i = 0;
  while (i < r.n && i < v.ndisegnati) {
    std::size_t a = finecarattere(v.disegnati, v.ndisegnati, i, r.utf8);
    std::size_t b = dopo(r, i);
    if (a != b || std::memcmp(v.disegnati + i, r.byte + i, b - i) != 0) break;
    i = b;
  }
  return i;
}

/// Draws the line from the first character that differs from the one
/// drawn, and erases what the old line left past the new one's end.
void aggiorna(const Riga& r, Vista& v, std::string& eco) {
  std::size_t k = primadiversa(r, v);
  if (k == r.n && k == v.ndisegnati) return;
  Passo s = passoriga(r, v);
  while (s.i < k) celle(s);
  s.ncoda = s.dato = 0;
  Posto da = s.p;
  Cella primo;
  Passo prova = s;
  va(v, prossima(prova, primo) ? normale(primo.posto, v.larghezza) : normale(da, v.larghezza),
     eco);
  scrivifino(v, s, eco);
  if (primadi(v.cursore, v.fine)) eco += "\x1b[J";  // nothing of ours stands below
  disegnata(r, v, v.cursore);
}

/// Where the prompt line leaves the cursor at this width, laid out as a
/// terminal lays out text: tabs to the next multiple of 8 short of the last
/// column, a row full at its last column.
void disponiprompt(Vista& v, bool utf8) {
  const unsigned char* b = reinterpret_cast<const unsigned char*>(v.prompt.data());
  std::size_t n = v.prompt.size(), riga = 0, colonna = 0;
  for (std::size_t i = 0; i < n; i += unita(b, n, i, utf8)) {
    unsigned char c = b[i];
    std::size_t colonne = 1;
    if (c == '\r') {
      colonna = 0;
      continue;
    }
    if (c == '\t') {
      colonna = std::min(colonna >= v.larghezza ? v.larghezza : (colonna / 8 + 1) * 8,
                         v.larghezza - 1);
      continue;
    }
    if (c < 0x20 || c == 0x7F) continue;
    if (utf8 && c >= 0x80) {
      std::size_t u = lunghezzautf8(b + i, n - i);
      if (u > 0) colonne = colonnedi(puntoutf8(b + i, u));
    }
    if (colonne > 0 && colonna + colonne > v.larghezza) {
      ++riga;
      colonna = 0;
    }
    colonna += colonne;
  }
  v.ambiguo = !v.semplice && colonna >= v.larghezza;  // the plain form wraps nothing
  v.inizio = normale({riga, colonna}, v.larghezza);
  v.cursore = v.fine = v.inizio;
  v.ndisegnati = 0;
}

/// Sets the screen's size and lays the prompt line out at it.
void misura(Vista& v, const std::string& prompt, std::size_t larghezza, std::size_t altezza,
            bool utf8) {
  v.larghezza = larghezza == 0 ? 80 : std::max<std::size_t>(larghezza, 2);
  v.altezza = altezza == 0 ? 24 : altezza;
  v.prompt = prompt;
  disponiprompt(v, utf8);
}

/// Draws the prompt line again under the line, and the line after it.
void daccapo(const Riga& r, Vista& v, std::string& eco) {
  va(v, v.fine, eco);
  risolvi(v, eco);
  eco += '\n';
  eco += v.prompt;
  disponiprompt(v, r.utf8);
  risolvi(v, eco);
  aggiorna(r, v, eco);
}

/// Brings the screen in line with the line, the cursor last; a key that
/// changed nothing writes nothing.  A line whose rows, with the prompt
/// line's, are more than the screen has is drawn afresh, since the cursor
/// cannot go up past the screen's top.
void disegna(const Riga& r, Vista& v, std::string& eco) {
  if (v.semplice) return disegnapiana(r, v, eco);
  if (!accoda(r, v, eco)) {
    bool cambiata = r.n != v.ndisegnati || std::memcmp(r.byte, v.disegnati, r.n) != 0;
    if (!cambiata && uguale(postodi(r, v, r.cursore), v.cursore)) return;
    Passo s = passoriga(r, v);
    Cella c;
    while (prossima(s, c)) {
    }
    std::size_t righe = std::max(v.fine.riga, normale(s.p, v.larghezza).riga) + 1;
    if (righe > v.altezza) daccapo(r, v, eco);
    else aggiorna(r, v, eco);
  }
  va(v, postodi(r, v, r.cursore), eco);
}

// ---- editing ----

/// Inserts `k` bytes at the cursor, which goes after them and after any
/// marks that now stand on them; dropped whole when the line is full.
void inserisci(Riga& r, const unsigned char* b, std::size_t k) {
  if (r.n + k > kMaxRiga) return;
  std::memmove(r.byte + r.cursore + k, r.byte + r.cursore, r.n - r.cursore);
  std::memcpy(r.byte + r.cursore, b, k);
  r.n += k;
  r.cursore += k;
  while (r.cursore < r.n && marca(r.byte, r.n, r.cursore, r.utf8))
    r.cursore += unita(r.byte, r.n, r.cursore, r.utf8);
}

/// Erases the bytes from `da` to `a`; the cursor goes to `da`.
void togli(Riga& r, std::size_t da, std::size_t a) {
  std::memmove(r.byte + da, r.byte + a, r.n - a);
  r.n -= a - da;
  r.cursore = da;
}

/// The UTF-8 form begun was cut short: each of its bytes is text of its own.
void sciogli(Riga& r) {
  std::size_t k = r.niniziato;
  r.niniziato = 0;
  for (std::size_t i = 0; i < k; ++i) inserisci(r, r.iniziato + i, 1);
}

/// Keeps the byte `c` as text at the cursor; a UTF-8 lead byte waits for
/// the rest of its form.
void testo(Riga& r, unsigned char c) {
  if (r.utf8 && seguitiutf8(c) > 0) {
    r.iniziato[0] = c;
    r.niniziato = 1;
  } else {
    inserisci(r, &c, 1);
  }
}

/// Shows the line `testo` in place of the one in hand, the cursor at its end.
void mostra(Riga& r, const std::string& testo) {
  r.n = std::min(testo.size(), kMaxRiga);
  std::memcpy(r.byte, testo.data(), r.n);
  r.cursore = r.n;
}

void suvoce(Riga& r) {
  if (r.voce == 0) return;
  if (r.voce == cronologia.size()) r.battuta.assign(reinterpret_cast<char*>(r.byte), r.n);
  mostra(r, cronologia[--r.voce]);
}

void giuvoce(Riga& r) {
  if (r.voce >= cronologia.size()) return;
  ++r.voce;
  mostra(r, r.voce == cronologia.size() ? r.battuta : cronologia[r.voce]);
}

/// Enter: the line goes into the history, unless empty or the same as the
/// newest entry.
void ricorda(const Riga& r) {
  std::string linea(reinterpret_cast<const char*>(r.byte), r.n);
  if (linea.empty() || (!cronologia.empty() && cronologia.back() == linea)) return;
  cronologia.push_back(linea);
  if (cronologia.size() > kMaxCronologia) cronologia.erase(cronologia.begin());
}

/// A key's modifier parameter: with Ctrl or Alt among them, a move goes by
/// words.
bool perparola(int modificatore) { return modificatore > 1 && ((modificatore - 1) & 6) != 0; }

/// What a key does to the line, as a function of its name.
enum class Azione { kNiente, kSinistra, kDestra, kParolaSinistra, kParolaDestra, kInizio,
                    kFine, kCancellaSotto, kCancellaParola, kSu, kGiu, kCancellaTutto };

Azione azionefreccia(unsigned char finale, int modificatore) {
  bool parola = perparola(modificatore);
  switch (finale) {
    case 'A': return Azione::kSu;
    case 'B': return Azione::kGiu;
    case 'C': return parola ? Azione::kParolaDestra : Azione::kDestra;
    case 'D': return parola ? Azione::kParolaSinistra : Azione::kSinistra;
    case 'H': return Azione::kInizio;
    case 'F': return Azione::kFine;
    default: return Azione::kNiente;
  }
}

/// Reads the numbers of a sequence's parameters ("1;5"); false when they
/// hold anything else (a private sequence, an intermediate byte).
bool parametri(const unsigned char* p, std::size_t n, int (&numeri)[2], std::size_t& quanti) {
  numeri[0] = numeri[1] = 0;
  quanti = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (p[i] == ';') {
      if (++quanti >= 2) return false;
    } else if (p[i] >= '0' && p[i] <= '9') {
      numeri[quanti] = std::min(numeri[quanti] * 10 + (p[i] - '0'), 1000);
    } else {
      return false;
    }
  }
  if (n > 0) ++quanti;
  return true;
}

/// CSI: the cursor keys and rxvt's Shift+arrows (c, d), Home, End, Delete,
/// Insert; with ~, the key's number first.
Azione azionecsi(const unsigned char* p, std::size_t n) {
  if (n == 0 || p[0] == '[') return Azione::kNiente;  // the Linux console's F1-F5
  unsigned char finale = p[n - 1];
  int numeri[2];
  std::size_t quanti;
  if (!parametri(p, n - 1, numeri, quanti)) return Azione::kNiente;
  int modificatore = quanti == 2 ? numeri[1] : 1;
  if (finale == '~') {
    switch (numeri[0]) {
      case 1: case 7: return Azione::kInizio;
      case 4: case 8: return Azione::kFine;
      case 3: return Azione::kCancellaSotto;
      default: return Azione::kNiente;  // Insert, function keys, pages
    }
  }
  // Only a bare CSI P is Delete: with parameters it is F1 (xterm's Ctrl+F1
  // is CSI 1;5P).
  if (finale == 'P') return n == 1 ? Azione::kCancellaSotto : Azione::kNiente;
  if (finale == 'c') return Azione::kDestra;
  if (finale == 'd') return Azione::kSinistra;
  return azionefreccia(finale, modificatore);
}

/// SS3: the cursor keys, Home and End of the application keypad, rxvt's
/// Ctrl+arrows (c, d); a parameter is the modifier.
Azione azioness3(const unsigned char* p, std::size_t n) {
  if (n == 0) return Azione::kNiente;
  unsigned char finale = p[n - 1];
  int numeri[2];
  std::size_t quanti;
  if (!parametri(p, n - 1, numeri, quanti)) return Azione::kNiente;
  if (finale == 'c') return Azione::kParolaDestra;
  if (finale == 'd') return Azione::kParolaSinistra;
  return azionefreccia(finale, quanti == 0 ? 1 : numeri[quanti - 1]);
}

/// ESC and one byte: Alt+B, Alt+F, Alt+Backspace; ESC alone: Esc.
Azione azionealt(const unsigned char* p, std::size_t n, const CaratteriRiga& m) {
  if (n == 1) return Azione::kCancellaTutto;
  if (n != 2) return Azione::kNiente;
  if (p[1] == 'b') return Azione::kParolaSinistra;
  if (p[1] == 'f') return Azione::kParolaDestra;
  if (p[1] == 0x7F || p[1] == 0x08 || p[1] == m.cancella) return Azione::kCancellaParola;
  return Azione::kNiente;
}

Azione azione(const unsigned char* p, std::size_t n, const CaratteriRiga& m) {
  if (n >= 2 && p[1] == '[') return azionecsi(p + 2, n - 2);
  if (n >= 2 && p[1] == 'O') return azioness3(p + 2, n - 2);
  return azionealt(p, n, m);
}

void esegui(Riga& r, Azione a) {
  switch (a) {
    case Azione::kSinistra: if (r.cursore > 0) r.cursore = prima(r, r.cursore); break;
    case Azione::kDestra: if (r.cursore < r.n) r.cursore = dopo(r, r.cursore); break;
    case Azione::kParolaSinistra: r.cursore = parolaprima(r, r.cursore); break;
    case Azione::kParolaDestra: r.cursore = paroladopo(r, r.cursore); break;
    case Azione::kInizio: r.cursore = 0; break;
    case Azione::kFine: r.cursore = r.n; break;
    case Azione::kCancellaSotto: if (r.cursore < r.n) togli(r, r.cursore, dopo(r, r.cursore)); break;
    case Azione::kCancellaParola: togli(r, parolaprima(r, r.cursore), r.cursore); break;
    case Azione::kSu: suvoce(r); break;
    case Azione::kGiu: giuvoce(r); break;
    case Azione::kCancellaTutto: togli(r, 0, r.n); break;
    case Azione::kNiente: break;
  }
}

/// The byte `c` as an editing character: true when it was one.
bool modifica(Riga& r, unsigned char c, const CaratteriRiga& m) {
  if (c == m.cancella || c == 0x7F || c == 0x08) {
    if (r.cursore > 0) togli(r, prima(r, r.cursore), r.cursore);
  } else if (c == m.cancellariga) {
    togli(r, 0, r.cursore);
  } else if (c == m.cancellaparola) {
    esegui(r, Azione::kCancellaParola);
  } else if (c == m.letterale) {
    r.letterale = true;
  } else if (c == 0x01) {
    r.cursore = 0;
  } else if (c == 0x05) {
    r.cursore = r.n;
  } else if (c == 0x0B) {
    r.n = r.cursore;
  } else {
    return false;
  }
  return true;
}

}  // namespace

void iniziariga(Riga& r, Vista& v, const std::string& prompt, std::size_t larghezza,
                std::size_t altezza, bool utf8, std::string& eco) {
  r.n = r.cursore = r.niniziato = 0;
  r.letterale = false;
  r.utf8 = utf8;
  r.voce = cronologia.size();
  r.battuta.clear();
  v.dopocursore.clear();
  misura(v, prompt, larghezza, altezza, utf8);
  risolvi(v, eco);
}

EsitoRiga modificariga(Riga& r, Vista& v, unsigned char c, const CaratteriRiga& m,
                       std::string& eco) {
  if (r.niniziato > 0) {
    if (continuazione(c)) {
      r.iniziato[r.niniziato++] = c;
      if (r.niniziato == seguitiutf8(r.iniziato[0]) + 1) {
        if (lunghezzautf8(r.iniziato, r.niniziato) == r.niniziato) {
          inserisci(r, r.iniziato, r.niniziato);
          r.niniziato = 0;
        } else {
          sciogli(r);
        }
        disegna(r, v, eco);
      }
      return EsitoRiga::kAvanti;
    }
    sciogli(r);
  }
  if (r.letterale) {
    r.letterale = false;
    inserisci(r, &c, 1);
  } else if (c == '\r' || c == '\n') {
    ricorda(r);
    chiudivista(v, eco);
    return EsitoRiga::kFineRiga;
  } else if (c == m.fine) {
    if (r.n == 0) return EsitoRiga::kFineIngresso;
  } else if (c == m.ristampa) {
    if (v.semplice) {
      ristampapiana(r, v, eco);
      return EsitoRiga::kAvanti;
    }
    daccapo(r, v, eco);
    va(v, postodi(r, v, r.cursore), eco);
    return EsitoRiga::kAvanti;
  } else if (!modifica(r, c, m)) {
    testo(r, c);
  }
  disegna(r, v, eco);
  return EsitoRiga::kAvanti;
}

void tastoriga(Riga& r, Vista& v, const unsigned char* p, std::size_t n, const CaratteriRiga& m,
               std::string& eco) {
  if (r.niniziato > 0) sciogli(r);
  esegui(r, azione(p, n, m));
  disegna(r, v, eco);
}

void rimpiazzariga(Riga& r, Vista& v, const std::string& testo, std::string& eco) {
  if (r.niniziato > 0) sciogli(r);
  mostra(r, testo);
  disegna(r, v, eco);
}

void chiudivista(Vista& v, std::string& eco) {
  if (v.semplice) {  // the rest of the line, written again over itself
    eco += v.dopocursore;
    eco += '\n';
    return;
  }
  va(v, v.fine, eco);
  risolvi(v, eco);
  eco += '\n';
}

void ridisegnariga(Riga& r, Vista& v, const std::string& prompt, std::size_t larghezza,
                   std::size_t altezza, std::string& eco) {
  misura(v, prompt, larghezza, altezza, r.utf8);
  if (v.semplice) {
    Piana p = pianadi(r, v);
    scrivipiana(p, 0, eco);
    disegnatapiana(r, v, p);
    return;
  }
  risolvi(v, eco);
  aggiorna(r, v, eco);
  va(v, postodi(r, v, r.cursore), eco);
}

void testodisegnato(const Riga& r, const Vista& v, std::string& testo) {
  if (v.semplice) {
    testo += pianadi(r, v).testo;
    return;
  }
  Vista copia;
  copia.larghezza = v.larghezza;
  copia.inizio = copia.cursore = v.inizio;
  Passo s = passoriga(r, copia);
  std::string eco;
  scrivifino(copia, s, eco);
  testo += eco;
}

void dimenticacronologia() { cronologia.clear(); }
