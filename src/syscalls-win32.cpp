// The system's own calls of the data side on Windows (syscalls.h), and the
// lock: one byte, taken without waiting.

#include <windows.h>

#include "syscalls.h"

namespace {

const DWORD kCondividi = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

/// Adding, clearing and re-creating lock one byte at kByteLucchetto, far
/// past any data: a Windows byte-range lock is mandatory, so a lock over
/// the data would fail the reads of a listing in another Velmora, while
/// this one only makes Velmora's writers wait for each other.
constexpr DWORD kLucchettoAlto = static_cast<DWORD>(kByteLucchetto >> 32);

long scrivi(HANDLE h, const char* dati, std::size_t n) {
  if (n > MAXDWORD) return -1;
  OVERLAPPED finefile = {};
  finefile.Offset = finefile.OffsetHigh = 0xFFFFFFFF;  // at the end, as an append
  DWORD scritti = 0;
  if (!WriteFile(h, dati, static_cast<DWORD>(n), &scritti, &finefile)) return -1;
  return static_cast<long>(scritti);
}

bool sincronizza(HANDLE h) { return FlushFileBuffers(h) != 0; }

HANDLE apri(const wchar_t* percorso, DWORD accesso, DWORD disposizione, DWORD attributi) {
  return CreateFileW(percorso, accesso, kCondividi, nullptr, disposizione, attributi, nullptr);
}

HANDLE cerca(const wchar_t* percorso, WIN32_FIND_DATAW* voce, bool grande) {
  return FindFirstFileExW(percorso, FindExInfoBasic, voce, FindExSearchNameMatch, nullptr,
                          grande ? FIND_FIRST_EX_LARGE_FETCH : 0);
}

bool blocca(HANDLE h, bool) {
  OVERLAPPED ov = {};
  ov.OffsetHigh = kLucchettoAlto;
  return LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov) != 0;
}

bool tronca(HANDLE h, std::uint64_t dimensione) {
  LARGE_INTEGER d;
  d.QuadPart = static_cast<LONGLONG>(dimensione);
  return SetFilePointerEx(h, d, nullptr, FILE_BEGIN) && SetEndOfFile(h);
}

bool chiudi(HANDLE h) { return CloseHandle(h) != 0; }

long leggi(HANDLE h, char* dati, std::size_t n, std::uint64_t dove) {
  if (n > MAXDWORD) return -1;
  OVERLAPPED da = {};
  da.Offset = static_cast<DWORD>(dove);
  da.OffsetHigh = static_cast<DWORD>(dove >> 32);
  DWORD letti = 0;
  if (ReadFile(h, dati, static_cast<DWORD>(n), &letti, &da)) return static_cast<long>(letti);
  return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
}

// Windows documents no flush of a folder: the flush of the new file's own
// handle, which writes its metadata too, is what it offers.
bool sincronizzacartella(const char*) { return true; }

long leggiavanti(HANDLE file, char* dati, std::size_t n) {
  DWORD chiesti = n > (1u << 30) ? (1u << 30) : static_cast<DWORD>(n);
  DWORD letti = 0;
  if (ReadFile(file, dati, chiesti, &letti, nullptr)) return static_cast<long>(letti);
  return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
}

void sblocca(HANDLE h, bool) {
  OVERLAPPED ov = {};
  ov.OffsetHigh = kLucchettoAlto;
  UnlockFileEx(h, 0, 1, 0, &ov);
}

bool sposta(HANDLE file, std::uint64_t dove) {
  LARGE_INTEGER d;
  d.QuadPart = static_cast<LONGLONG>(dove);
  return SetFilePointerEx(file, d, nullptr, FILE_BEGIN) != 0;
}

void rilascia(HANDLE file) { CloseHandle(file); }

TipoVoce tipovoce(TipoVoce tipo) { return tipo; }

/// The table of these, a constant: both tables below are filled in before
/// any code runs, whatever order the program's files start in.
bool prossima(HANDLE ricerca, WIN32_FIND_DATAW* voce) { return FindNextFileW(ricerca, voce) != 0; }

void finecerca(HANDLE ricerca) { FindClose(ricerca); }

unsigned long percorsopieno(const wchar_t* percorso, unsigned long n, wchar_t* pieno) {
  return GetFullPathNameW(percorso, n, pieno, nullptr);
}

unsigned long attributi(const wchar_t* percorso) { return GetFileAttributesW(percorso); }

unsigned long tipofile(HANDLE h) { return GetFileType(h); }

bool informazioni(HANDLE h, BY_HANDLE_FILE_INFORMATION* info) {
  return GetFileInformationByHandle(h, info) != 0;
}

bool dimensione(HANDLE h, std::uint64_t& d) {
  LARGE_INTEGER trovata;
  if (!GetFileSizeEx(h, &trovata)) return false;
  d = static_cast<std::uint64_t>(trovata.QuadPart);
  return true;
}

constexpr ChiamateSistema kReali = {
    scrivi, sincronizza, tronca, chiudi, leggi, leggiavanti, sincronizzacartella,
    blocca, sblocca, sposta, rilascia, apri, tipovoce, cerca, prossima, finecerca,
    percorsopieno, attributi, tipofile, informazioni, dimensione};

}  // namespace

const ChiamateSistema chiamatereali = kReali;
ChiamateSistema chiamate = kReali;
