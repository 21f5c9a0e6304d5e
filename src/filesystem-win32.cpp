// The file system on Windows.  Names arrive as UTF-8 and are opened through
// the wide file API; device names (CON, COM1, ...) are refused by name
// before anything is opened, and only disk files count as data files.
// Record lines end with CRLF.

#include <windows.h>

#include <type_traits>

#include "filesystem-calls.h"
#include "filesystem.h"

static_assert(std::is_same<maniglia, HANDLE>::value, "a file is a HANDLE");

const char kFineRiga[] = "\r\n";

namespace {

const DWORD kCondividi = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

/// The longest path the wide file API takes, with its NUL.
constexpr int kMaxPercorso = 32768;
/// The longest name component that Windows file systems hold.
constexpr int kMaxComponente = 255;

/// Adding, clearing and re-creating lock one byte at 2^62, far past any
/// data: a Windows byte-range lock is mandatory, so a lock over the data
/// would fail the reads of a listing in another Velmora, while this one
/// only makes Velmora's writers wait for each other.
constexpr DWORD kLucchettoAlto = 0x40000000;

struct Percorso {
  wchar_t testo[kMaxPercorso];
};

/// True when `c` is an ASCII letter, as a drive letter is.
bool lettera(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

/// True when the name in `largo` must not be opened: its last component,
/// in UTF-8, is a device name, or is too long for any file system to hold.
bool rifiutato(const wchar_t* largo) {
  const wchar_t* componente = lettera(largo[0]) && largo[1] == L':' ? largo + 2 : largo;
  for (const wchar_t* c = componente; *c != L'\0'; ++c)
    if (*c == L'\\' || *c == L'/') componente = c + 1;
  char utf8[3 * kMaxComponente + 1];
  int n = WideCharToMultiByte(CP_UTF8, 0, componente, -1, utf8, sizeof utf8, nullptr, nullptr);
  return n <= 0 || nomedispositivo(utf8);
}

/// Turns `p` into an extended-length path ("\\?\C:\..." or "\\?\UNC\...")
/// when its full form is too long for the plain API, so that a long working
/// folder works whatever the system's long-path setting.  A path that fits
/// stays as typed.  False when it cannot be made.
bool allunga(Percorso& p) {
  Percorso pieno;
  DWORD n = GetFullPathNameW(p.testo, kMaxPercorso, pieno.testo, nullptr);
  if (n == 0 || n >= static_cast<DWORD>(kMaxPercorso)) return false;
  if (n < MAX_PATH) return true;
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
/// form where it needs one; false for a name that does not convert or must
/// not be opened.
bool converti(UINT pagina, const char* nomefile, Percorso& p) {
  DWORD modo = pagina == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
  return MultiByteToWideChar(pagina, modo, nomefile, -1, p.testo, kMaxPercorso) > 0 &&
         !rifiutato(p.testo) && allunga(p);
}

/// The wide form of `nomefile`, from UTF-8.  Bytes that are not well-formed
/// UTF-8 come only through a pipe, in a code page: cmd writes in the
/// console's.  They are read in the ANSI code page, then in the console's
/// output and input code pages where those differ, and the first form that
/// names something there is taken; when none does, the ANSI form.  False
/// when the name cannot be converted, or the ANSI form must not be opened.
bool percorsolargo(const char* nomefile, Percorso& p) {
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, nomefile, -1, nullptr, 0) > 0)
    return converti(CP_UTF8, nomefile, p);
  const UINT pagine[] = {GetACP(), GetConsoleOutputCP(), GetConsoleCP()};  // 0: no console
  if (!converti(pagine[0], nomefile, p)) return false;
  if (GetFileAttributesW(p.testo) != INVALID_FILE_ATTRIBUTES) return true;
  for (int i = 1; i < 3; ++i) {
    if (pagine[i] == 0 || pagine[i] == pagine[0] || (i == 2 && pagine[2] == pagine[1])) continue;
    Percorso altro;
    if (converti(pagine[i], nomefile, altro) &&
        GetFileAttributesW(altro.testo) != INVALID_FILE_ATTRIBUTES) {
      lstrcpyW(p.testo, altro.testo);
      return true;
    }
  }
  return true;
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
            attesa* a = nullptr) {
  Percorso p;
  if (!percorsolargo(nomefile, p)) {
    SetLastError(ERROR_INVALID_NAME);
    return INVALID_HANDLE_VALUE;
  }
  HANDLE h = INVALID_HANDLE_VALUE;
  DWORD errore = 0;
  auto prova = [&] {
    h = CreateFileW(p.testo, accesso, kCondividi, nullptr, disposizione, attributi, nullptr);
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
  return GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
         !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

/// Opens the existing disk file `nomefile` with `accesso`, trying again
/// until the end of `a` while another program refuses the open, or fails.
HANDLE apriregolare(const char* nomefile, DWORD accesso, attesa& a,
                    DWORD attributi = FILE_ATTRIBUTE_NORMAL) {
  HANDLE h = apri(nomefile, accesso, OPEN_EXISTING, attributi, &a);
  if (h != INVALID_HANDLE_VALUE && !regolare(h)) {
    CloseHandle(h);
    SetLastError(ERROR_FILE_NOT_FOUND);  // no data file of that name
    return INVALID_HANDLE_VALUE;
  }
  return h;
}

/// Takes the lock byte, waiting for another Velmora that holds it until the
/// end of `a`.
bool blocca(HANDLE h, attesa& a) {
  bool fallito = false;
  bool preso = attendi(a, [&] {
    OVERLAPPED ov = {};
    ov.OffsetHigh = kLucchettoAlto;
    if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov))
      return true;
    fallito = GetLastError() != ERROR_LOCK_VIOLATION;
    return fallito;
  });
  return preso && !fallito;
}

void sblocca(HANDLE h) {
  OVERLAPPED ov = {};
  ov.OffsetHigh = kLucchettoAlto;
  UnlockFileEx(h, 0, 1, 0, &ov);
}

}  // namespace

long sistemascrivi(HANDLE h, const char* dati, std::size_t n) {
  if (n > MAXDWORD) return -1;
  OVERLAPPED finefile = {};
  finefile.Offset = finefile.OffsetHigh = 0xFFFFFFFF;  // at the end, as an append
  DWORD scritti = 0;
  if (!WriteFile(h, dati, static_cast<DWORD>(n), &scritti, &finefile)) return -1;
  return static_cast<long>(scritti);
}

bool sistemasincronizza(HANDLE h) { return FlushFileBuffers(h) != 0; }

bool sistematronca(HANDLE h, std::uint64_t dimensione) {
  LARGE_INTEGER d;
  d.QuadPart = static_cast<LONGLONG>(dimensione);
  return SetFilePointerEx(h, d, nullptr, FILE_BEGIN) && SetEndOfFile(h);
}

esistenza esistefile(const char* nomefile) {
  attesa a = iniziaattesa();
  HANDLE h = apriregolare(nomefile, GENERIC_READ, a);
  if (h != INVALID_HANDLE_VALUE) {
    CloseHandle(h);
    return esistenza::leggibile;
  }
  return trattenuto(GetLastError()) ? esistenza::trattenuto : esistenza::assente;
}

presenza trovafile(const char* nomefile) {
  // No access rights: a file that may not be read is there all the same.
  HANDLE h = apri(nomefile, 0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
  if (h == INVALID_HANDLE_VALUE) {
    DWORD e = GetLastError();
    if (trattenuto(e)) return presenza::regolare;  // held by another program
    if (e != ERROR_FILE_NOT_FOUND && e != ERROR_PATH_NOT_FOUND) return presenza::altro;
    // A link whose target is missing still takes the name.
    h = apri(nomefile, 0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT);
    if (h == INVALID_HANDLE_VALUE) return presenza::assente;
    CloseHandle(h);
    return presenza::altro;
  }
  presenza p = regolare(h) ? presenza::regolare : presenza::altro;
  CloseHandle(h);
  return p;
}

bool creafilevuoto(const char* nomefile) {
  HANDLE h = apri(nomefile, GENERIC_WRITE, CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = chiamasincronizza(h);
  return CloseHandle(h) && ok;
}

bool svuotafile(const char* nomefile) {
  // Opened without truncating: the file is emptied only under the lock, so
  // an add in another Velmora never cuts back a file emptied meanwhile.
  attesa a = iniziaattesa();
  HANDLE h = apriregolare(nomefile, GENERIC_WRITE, a);
  if (h == INVALID_HANDLE_VALUE) return false;
  if (!blocca(h, a)) {
    CloseHandle(h);
    return false;
  }
  bool ok = chiamatronca(h, 0) && chiamasincronizza(h);
  sblocca(h);
  return CloseHandle(h) && ok;
}

/// Reads into `ultimo` the last byte of `h`, `dimensione` bytes long, or -1
/// when it is empty.
bool leggiultimo(HANDLE h, LONGLONG dimensione, int& ultimo) {
  ultimo = -1;
  if (dimensione == 0) return true;
  OVERLAPPED dove = {};
  dove.Offset = static_cast<DWORD>(dimensione - 1);
  dove.OffsetHigh = static_cast<DWORD>(static_cast<ULONGLONG>(dimensione - 1) >> 32);
  unsigned char c = 0;
  DWORD letti = 0;
  bool ok = ReadFile(h, &c, 1, &letti, &dove) && letti == 1;
  ultimo = c;
  return ok;
}

bool appendiriga(const char* nomefile, const char* riga, std::size_t n) {
  // Open for reading too: the last byte tells whether a line end must come
  // first.
  attesa a = iniziaattesa();
  HANDLE h = apriregolare(nomefile, GENERIC_READ | GENERIC_WRITE, a);
  if (h == INVALID_HANDLE_VALUE) return false;
  if (!blocca(h, a)) {
    CloseHandle(h);
    return false;
  }
  LARGE_INTEGER dimensione;
  int ultimo;
  char dati[kMaxAggiunta];
  std::size_t k = 0;
  if (GetFileSizeEx(h, &dimensione) && leggiultimo(h, dimensione.QuadPart, ultimo))
    k = componiaggiunta(dati, ultimo, riga, n);
  bool ok = k > 0 && chiamascrivi(h, dati, k) == static_cast<long>(k) && chiamasincronizza(h);
  if (!ok && k > 0 && chiamatronca(h, static_cast<std::uint64_t>(dimensione.QuadPart)))
    chiamasincronizza(h);
  sblocca(h);
  // What was written is already on disk: closing cannot lose it.
  return CloseHandle(h) && ok;
}

bool aprilettura(const char* nomefile, HANDLE& file) {
  attesa a = iniziaattesa();
  file = apriregolare(nomefile, GENERIC_READ, a, FILE_FLAG_SEQUENTIAL_SCAN);
  return file != INVALID_HANDLE_VALUE;
}

long leggiblocco(HANDLE file, char* dati, std::size_t n) {
  DWORD chiesti = n > (1u << 30) ? (1u << 30) : static_cast<DWORD>(n);
  DWORD letti = 0;
  if (ReadFile(file, dati, chiesti, &letti, nullptr)) return static_cast<long>(letti);
  return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
}

bool spostalettura(HANDLE file, std::uint64_t dove) {
  LARGE_INTEGER d;
  d.QuadPart = static_cast<LONGLONG>(dove);
  return SetFilePointerEx(file, d, nullptr, FILE_BEGIN) != 0;
}

void chiudifile(HANDLE file) { CloseHandle(file); }
