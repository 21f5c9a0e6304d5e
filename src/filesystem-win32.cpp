// The file system on Windows.  Names arrive as UTF-8 and are opened through
// the wide file API; device names (CON, COM1, ...) are refused by name
// before anything is opened, and only disk files count as data files.
// Record lines end with CRLF.

#include <windows.h>

#include <type_traits>

#include "syscalls.h"
#include "filesystem.h"
#include "filesystem-append.h"
#include "filesystem-devices.h"

static_assert(std::is_same<Maniglia, HANDLE>::value, "a file is a HANDLE");

const char kFineRiga[] = "\r\n";

namespace {

/// The longest path the wide file API takes, with its NUL.
constexpr int kMaxPercorso = 32768;
/// The longest name component that Windows file systems hold.
constexpr int kMaxComponente = 255;

struct Percorso {
  wchar_t testo[kMaxPercorso];
};

/// True when `c` is an ASCII letter, as a drive letter is: "X" of "X:".
bool letteraunita(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

/// True when the name in `largo` must not be opened: its last component,
/// in UTF-8, is a device name, or is too long for any file system to hold.
bool rifiutato(const wchar_t* largo) {
  const wchar_t* componente = letteraunita(largo[0]) && largo[1] == L':' ? largo + 2 : largo;
  for (const wchar_t* c = componente; *c != L'\0'; ++c)
    if (*c == L'\\' || *c == L'/') componente = c + 1;
  char utf8[3 * kMaxComponente + 1];
  int n = WideCharToMultiByte(CP_UTF8, 0, componente, -1, utf8, sizeof utf8, nullptr, nullptr);
  return n <= 0 || nomedispositivo(utf8);
}

/// Turns `p` into an extended-length path ("\\?\C:\..." or "\\?\UNC\...")
/// when its full form, with the `riserva` units that will be put after it,
/// is too long for the plain API, so that a long working folder works
/// whatever the system's long-path setting.  A path that fits stays as
/// typed.  False when it cannot be made.
bool allunga(Percorso& p, int riserva) {
  Percorso pieno;
  DWORD n = chiamate.percorsopieno(p.testo, kMaxPercorso, pieno.testo);
  if (n == 0 || n >= static_cast<DWORD>(kMaxPercorso - riserva)) return false;
  if (n + riserva < MAX_PATH) return true;  // MAX_PATH counts the NUL
  const wchar_t* resto = pieno.testo;
  const wchar_t* prefisso = L"\\\\?\\";
  if (resto[0] == L'\\' && resto[1] == L'\\') {
    bool giaesteso = (resto[2] == L'?' || resto[2] == L'.') && resto[3] == L'\\';
    prefisso = giaesteso ? L"" : L"\\\\?\\UNC\\";
    if (!giaesteso) resto += 2;  // "\\server\share" becomes "\\?\UNC\server\share"
  }
  int lunghezza = lstrlenW(prefisso);
  if (lunghezza + lstrlenW(resto) >= kMaxPercorso) return false;
  lstrcpyW(p.testo, prefisso);
  lstrcpyW(p.testo + lunghezza, resto);
  return true;
}

/// Converts `nomefile` from the code page `pagina` into `p`, in its long
/// form where it needs one, `riserva` units to be put after it counted;
/// false for a name that does not convert or must not be opened (then the
/// last error is ERROR_INVALID_NAME).
bool converti(UINT pagina, const char* nomefile, Percorso& p, int riserva) {
  DWORD modo = pagina == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
  SetLastError(0);
  if (MultiByteToWideChar(pagina, modo, nomefile, -1, p.testo, kMaxPercorso) <= 0) return false;
  if (rifiutato(p.testo)) {
    SetLastError(ERROR_INVALID_NAME);
    return false;
  }
  return allunga(p, riserva);
}

/// The wide form of `nomefile`, from UTF-8.  Bytes that are not well-formed
/// UTF-8 come only through a pipe, in a code page: cmd writes in the
/// console's.  They are read in each code page of `pagine` in turn, each
/// only once, and the first form that names something there is taken.  A
/// page in which the bytes do not convert (an ANSI code page of 65001,
/// UTF-8 itself) or give a name that must not be opened (a device) is
/// passed over.  When no form names anything, the ANSI form, or, when that
/// cannot be had, the first form that can.  False when there is none, or
/// when the ANSI form is a device name and nothing else is found.  The long
/// form is taken where the path, with `riserva` units put after it, would
/// not fit the plain API.
bool percorsolargo(const char* nomefile, const CodePagine& pagine, Percorso& p,
                   int riserva = 0) {
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, nomefile, -1, nullptr, 0) > 0)
    return converti(CP_UTF8, nomefile, p, riserva);
  const UINT ordine[] = {pagine.ansi, pagine.uscita, pagine.ingresso};  // 0: none
  bool ripiego = false;     // `p` holds the form to take when none names anything
  bool dispositivo = false;  // the ANSI form is a device name: no other stands in for it
  for (int i = 0; i < 3; ++i) {
    bool provata = ordine[i] == 0;
    for (int j = 0; j < i; ++j) provata = provata || ordine[j] == ordine[i];
    if (provata) continue;
    Percorso forma;
    if (!converti(ordine[i], nomefile, forma, riserva)) {
      if (i == 0) dispositivo = GetLastError() == ERROR_INVALID_NAME;
      continue;
    }
    if (chiamate.attributi(forma.testo) != INVALID_FILE_ATTRIBUTES) {
      lstrcpyW(p.testo, forma.testo);
      return true;
    }
    if (!ripiego && !dispositivo) {
      lstrcpyW(p.testo, forma.testo);
      ripiego = true;
    }
  }
  return ripiego;
}

/// True for the errors of an open that another program refuses for a
/// while: it holds the file open without sharing, or locked.
bool trattenuto(DWORD errore) {
  return errore == ERROR_SHARING_VIOLATION || errore == ERROR_LOCK_VIOLATION;
}

/// CreateFileW on the wide form of `nomefile`.  A name that must not be
/// opened fails with ERROR_INVALID_NAME, and nothing is opened.  With `a`,
/// an open that another program refuses is tried again until the end of
/// that wait.
HANDLE apri(const char* nomefile, DWORD accesso, DWORD disposizione, DWORD attributi,
            Attesa* a = nullptr) {
  Percorso p;
  if (!percorsolargo(nomefile, codepaginedelprocesso(), p)) {
    SetLastError(ERROR_INVALID_NAME);
    return INVALID_HANDLE_VALUE;
  }
  HANDLE h = INVALID_HANDLE_VALUE;
  DWORD errore = 0;
  auto prova = [&] {
    h = chiamate.apri(p.testo, accesso, disposizione, attributi);
    errore = GetLastError();
    return h != INVALID_HANDLE_VALUE || a == nullptr || !trattenuto(errore);
  };
  if (a != nullptr) attendi(*a, prova);
  else prova();
  SetLastError(errore);
  return h;
}

bool regolare(HANDLE h) {
  BY_HANDLE_FILE_INFORMATION info;
  return chiamate.tipofile(h) == FILE_TYPE_DISK && chiamate.informazioni(h, &info) &&
         !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

/// Opens the existing disk file `nomefile` with `accesso`, trying again
/// until the end of `a` while another program refuses the open, or fails.
HANDLE apriregolare(const char* nomefile, DWORD accesso, Attesa& a,
                    DWORD attributi = FILE_ATTRIBUTE_NORMAL) {
  HANDLE h = apri(nomefile, accesso, OPEN_EXISTING, attributi, &a);
  if (h != INVALID_HANDLE_VALUE && !regolare(h)) {
    chiamate.rilascia(h);
    SetLastError(ERROR_FILE_NOT_FOUND);  // no data file of that name
    return INVALID_HANDLE_VALUE;
  }
  return h;
}

/// Takes the lock byte, waiting for another Velmora that holds it until the
/// end of `a`.
bool blocca(HANDLE h, Attesa& a) {
  bool fallito = false;
  bool preso = attendi(a, [&] {
    if (chiamate.blocca(h, false)) return true;
    fallito = GetLastError() != ERROR_LOCK_VIOLATION;
    return fallito;
  });
  return preso && !fallito;
}

/// Closes a duplicate of `h` while the lock still holds, as the POSIX half
/// does, so that a close that fails is cut back like any other failure.
bool chiudiduplicato(HANDLE h) {
  HANDLE copia;
  HANDLE processo = GetCurrentProcess();
  return DuplicateHandle(processo, h, processo, &copia, 0, FALSE, DUPLICATE_SAME_ACCESS) &&
         chiamate.chiudi(copia);
}

}  // namespace

CodePagine codepaginedelprocesso() {
  return {GetACP(), GetConsoleOutputCP(), GetConsoleCP()};  // 0 where there is no console
}

bool cercanomelargo(const char* nomefile, const CodePagine& pagine, wchar_t* largo,
                    std::size_t n) {
  Percorso p;
  if (n == 0 || !percorsolargo(nomefile, pagine, p)) return false;
  if (static_cast<std::size_t>(lstrlenW(p.testo)) >= n) return false;
  lstrcpyW(largo, p.testo);
  return true;
}

Esistenza esistefile(const char* nomefile, Uso u, Attesa& a) {
  // The test opens the file as the operation will: a program that lets
  // others read it but not write it holds it for adding and clearing.
  DWORD accesso = u == Uso::scrittura ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
  HANDLE h = apriregolare(nomefile, accesso, a);
  // A file that may be read but not written (read-only, or by its
  // permissions) is there all the same: its append or emptying then says
  // that it could not.
  if (h == INVALID_HANDLE_VALUE && u == Uso::scrittura && GetLastError() == ERROR_ACCESS_DENIED)
    h = apriregolare(nomefile, GENERIC_READ, a);
  if (h != INVALID_HANDLE_VALUE) {
    chiamate.rilascia(h);
    return Esistenza::leggibile;
  }
  return trattenuto(GetLastError()) ? Esistenza::trattenuto : Esistenza::assente;
}

Presenza trovafile(const char* nomefile) {
  // No access rights: a file that may not be read is there all the same.
  HANDLE h = apri(nomefile, 0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
  if (h == INVALID_HANDLE_VALUE) {
    DWORD e = GetLastError();
    if (trattenuto(e)) return Presenza::regolare;  // held by another program
    if (e != ERROR_FILE_NOT_FOUND && e != ERROR_PATH_NOT_FOUND) return Presenza::altro;
    // A link whose target is missing still takes the name.
    h = apri(nomefile, 0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT);
    if (h == INVALID_HANDLE_VALUE) return Presenza::assente;
    chiamate.rilascia(h);
    return Presenza::altro;
  }
  Presenza p = regolare(h) ? Presenza::regolare : Presenza::altro;
  chiamate.rilascia(h);
  return p;
}

bool creafilevuoto(const char* nomefile) {
  HANDLE h = apri(nomefile, GENERIC_WRITE, CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = chiamate.sincronizza(h);
  ok = chiamate.chiudi(h) && ok;
  return ok && chiamate.sincronizzacartella(nomefile);
}

bool svuotafile(const char* nomefile, Attesa& a) {
  // Opened without truncating: the file is emptied only under the lock, so
  // an add in another Velmora never cuts back a file emptied meanwhile.
  HANDLE h = apriregolare(nomefile, GENERIC_WRITE, a);
  if (h == INVALID_HANDLE_VALUE) return false;
  if (!blocca(h, a)) {
    chiamate.rilascia(h);
    return false;
  }
  bool ok = chiamate.tronca(h, 0) && chiamate.sincronizza(h);
  chiamate.sblocca(h, false);
  return chiamate.chiudi(h) && ok;
}

bool appendiriga(const char* nomefile, const char* riga, std::size_t n, Attesa& a) {
  // Open for reading too: the first bytes tell whether the file takes
  // record lines, the last ones where its data end and whether a line end
  // must come first.
  HANDLE h = apriregolare(nomefile, GENERIC_READ | GENERIC_WRITE, a);
  if (h == INVALID_HANDLE_VALUE) return false;
  if (!blocca(h, a)) {
    chiamate.rilascia(h);
    return false;
  }
  char dati[kMaxAggiunta];
  std::size_t k = 0;
  std::uint64_t dimensione = 0, finedati = 0;
  if (chiamate.dimensione(h, dimensione))
    k = componiaggiunta(h, dimensione, riga, n, dati, finedati);
  bool ok = scriviaggiunta(h, dimensione, finedati, dati, k, chiudiduplicato);
  chiamate.sblocca(h, false);
  chiamate.rilascia(h);
  return ok;
}

bool aprilettura(const char* nomefile, HANDLE& file, Attesa& a) {
  file = apriregolare(nomefile, GENERIC_READ, a, FILE_FLAG_SEQUENTIAL_SCAN);
  return file != INVALID_HANDLE_VALUE;
}

long leggiblocco(HANDLE file, char* dati, std::size_t n) {
  return chiamate.leggiavanti(file, dati, n);
}

bool spostalettura(HANDLE file, std::uint64_t dove) { return chiamate.sposta(file, dove); }

void chiudifile(HANDLE file) { chiamate.rilascia(file); }

TipoVoce tipodaattributi(unsigned long attributi, unsigned long etichetta) {
  // Only these two are followed, by trovafile's open without access
  // rights: opening any other reparse point may set off its filter (a
  // cloud file's placeholder would be fetched).
  if ((attributi & FILE_ATTRIBUTE_REPARSE_POINT) &&
      (etichetta == IO_REPARSE_TAG_SYMLINK || etichetta == IO_REPARSE_TAG_MOUNT_POINT))
    return TipoVoce::dacontrollare;
  return (attributi & FILE_ATTRIBUTE_DIRECTORY) ? TipoVoce::altro : TipoVoce::regolare;
}

/// The folder's entries through one search of all its names, without the
/// short names, fetched in large batches (Windows 7 and later: an older
/// system that refuses the flag is asked without it); each entry's type
/// from the attributes the search gives.
bool leggicartella(const char* cartella, const InizioVoce& inizio,
                   const std::function<void(const char*, TipoVoce)>& nome) {
  // The search's "\*" counts towards the plain API's limit: a folder whose
  // full path fits it only without those two units is searched in the
  // long form.
  const wchar_t kTutti[] = L"\\*";
  const int kRiserva = sizeof kTutti / sizeof kTutti[0] - 1;
  Percorso p;
  if (!percorsolargo(*cartella == '\0' ? "." : cartella, codepaginedelprocesso(), p, kRiserva))
    return false;
  int n = lstrlenW(p.testo);
  bool separato = n == 0 || p.testo[n - 1] == L'\\' || p.testo[n - 1] == L'/' ||
                  p.testo[n - 1] == L':';  // "X:" is the drive's current folder
  const wchar_t* tutti = separato ? kTutti + 1 : kTutti;
  if (n + lstrlenW(tutti) >= kMaxPercorso) return false;
  lstrcpyW(p.testo + n, tutti);
  WIN32_FIND_DATAW voce;
  HANDLE h = chiamate.cerca(p.testo, &voce, true);
  if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_INVALID_PARAMETER)
    h = chiamate.cerca(p.testo, &voce, false);
  if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;  // empty
  char utf8[3 * MAX_PATH + 1];
  do {
    const wchar_t* w = voce.cFileName;
    // The start first: a name that does not match is not converted.
    if (!puoiniziare(w, inizio)) continue;
    if (w[0] == L'.' && (w[1] == L'\0' || (w[1] == L'.' && w[2] == L'\0'))) continue;
    // A name that is no well-formed UTF-16 has no UTF-8 form to type.
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, w, -1, utf8, sizeof utf8, nullptr,
                            nullptr) <= 0)
      continue;
    TipoVoce tipo = tipodaattributi(voce.dwFileAttributes, voce.dwReserved0);
    // A device's name opens the device, never the file listed under it.
    if (tipo == TipoVoce::regolare && nomedispositivo(utf8)) tipo = TipoVoce::altro;
    nome(utf8, chiamate.tipovoce(tipo));
  } while (chiamate.prossima(h, &voce));
  bool ok = GetLastError() == ERROR_NO_MORE_FILES;
  chiamate.finecerca(h);
  return ok;
}

std::size_t cercacomponente(const char* percorso, std::size_t n) {
  std::size_t componente = n >= 2 && percorso[1] == ':' && letteraunita(percorso[0]) ? 2 : 0;
  for (std::size_t i = componente; i < n; ++i)
    if (percorso[i] == '\\' || percorso[i] == '/') componente = i + 1;
  return componente;
}

char32_t maiuscola(char32_t c) {
  if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;  // most names, at once
  // A name is UTF-16: characters past the first plane are two units, which
  // case leaves alone.
  if (c >= 0x10000 || (c >= 0xD800 && c <= 0xDFFF)) return c;
  wchar_t da = static_cast<wchar_t>(c), a = 0;
  if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, &da, 1, &a, 1, nullptr, nullptr, 0) != 1)
    return c;
  return a;
}
