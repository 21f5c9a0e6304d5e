// Data files on Windows.  Only disk files count as data files, so CON, NUL
// and other device names are missing; records end with CRLF.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "datafile.h"

// Records end with CRLF on Windows, and formattarecord writes this after the salary.
const char kFineRiga[] = "\r\n";

namespace {

// Other handles may still read, write or delete the file while it is open, so writers are kept
// apart by the byte-range lock in blocca, not by sharing modes.
const DWORD kCondividi = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Device names such as CON and NUL report a file type other than disk and fail here, and so do
// directories.
bool regolare(HANDLE h) {
  BY_HANDLE_FILE_INFORMATION info;
  return GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
         !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

/// Opens the existing disk file `nomefile` with `accesso`, or fails.
HANDLE apriregolare(const char* nomefile, DWORD accesso) {
  // OPEN_EXISTING never creates the file, so a missing name fails here.
  HANDLE h = CreateFileA(nomefile, accesso, kCondividi, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE && !regolare(h)) {
    CloseHandle(h);
    return INVALID_HANDLE_VALUE;
  }
  return h;
}

bool blocca(HANDLE h) {
  OVERLAPPED ov = {};
  // The range of MAXDWORD low and high covers every offset. With no LOCKFILE_FAIL_IMMEDIATELY
  // flag, the call waits as long as another holder keeps the lock.
  return LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &ov) != 0;
}

void sblocca(HANDLE h) {
  OVERLAPPED ov = {};
  UnlockFileEx(h, 0, MAXDWORD, MAXDWORD, &ov);
}

// Sets the end of the file at `dimensione`. It is used to empty the file and to cut a failed
// append back.
bool tagliaa(HANDLE h, LONGLONG dimensione) {
  LARGE_INTEGER d;
  d.QuadPart = dimensione;
  return SetFilePointerEx(h, d, nullptr, FILE_BEGIN) && SetEndOfFile(h);
}

}  // namespace

bool esistefile(const char* nomefile) {
  HANDLE h = apriregolare(nomefile, GENERIC_READ);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

presenza trovafile(const char* nomefile) {
  // FILE_FLAG_BACKUP_SEMANTICS lets a directory open, so it comes back as altro rather than as an
  // error. Any failure other than not found also counts as altro.
  HANDLE h = CreateFileA(nomefile, 0, kCondividi, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    DWORD e = GetLastError();
    return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? presenza::assente
                                                                  : presenza::altro;
  }
  presenza p = regolare(h) ? presenza::regolare : presenza::altro;
  CloseHandle(h);
  return p;
}

bool creafilevuoto(const char* nomefile) {
  // CREATE_NEW fails when the name already exists.
  HANDLE h = CreateFileA(nomefile, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = FlushFileBuffers(h) != 0;
  return CloseHandle(h) && ok;
}

bool svuotafile(const char* nomefile) {
  HANDLE h = apriregolare(nomefile, GENERIC_WRITE);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = blocca(h) && tagliaa(h, 0) && FlushFileBuffers(h);
  sblocca(h);
  return CloseHandle(h) && ok;
}

bool appendiriga(const char* nomefile, const char* riga, std::size_t n) {
  HANDLE h = apriregolare(nomefile, GENERIC_WRITE);
  if (h == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER dimensione, zero = {};
  // The size is read under the lock, so a failed write cuts back to it exactly: a 120-byte file is
  // cut back to 120.
  if (!blocca(h) || !GetFileSizeEx(h, &dimensione)) {
    CloseHandle(h);
    return false;
  }
  DWORD scritti = 0;
  // The seek to the end comes after the lock, because another process may have appended before the
  // lock was taken.
  bool ok = SetFilePointerEx(h, zero, nullptr, FILE_END) &&
            WriteFile(h, riga, static_cast<DWORD>(n), &scritti, nullptr) && scritti == n &&
            FlushFileBuffers(h);
  if (!ok && tagliaa(h, dimensione.QuadPart)) FlushFileBuffers(h);
  sblocca(h);
  return CloseHandle(h) && ok;
}

int aprilettura(const char* nomefile) {
  HANDLE h = apriregolare(nomefile, GENERIC_READ);
  if (h == INVALID_HANDLE_VALUE) return -1;
  // On success, the descriptor owns the handle, and chiudifile's _close closes it. On failure, the
  // handle is still closed here.
  int file = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
  if (file < 0) CloseHandle(h);
  return file;
}

long leggiblocco(int file, char* dati, std::size_t n) {
  return _read(file, dati, static_cast<unsigned>(n));
}

void chiudifile(int file) { _close(file); }
