// Another program that holds the lock of a data file: an open of its own in
// this process (Windows, or an open file's lock), or a child process that
// holds a process's record lock until its pipe closes.

#include "lock-holder.h"

#include <cstdint>
#include <cstring>

#ifdef _WIN32
#include <windows.h>

#include <filesystem>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

/// The byte every Velmora locks.
const std::uint64_t kByte = std::uint64_t{1} << 62;

#ifndef _WIN32
/// Takes (F_WRLCK) or lets go (F_UNLCK) the lock byte of `file` with
/// `comando`.
bool prendi(int file, int comando, short tipo = F_WRLCK) {
  struct flock l;
  std::memset(&l, 0, sizeof l);
  l.l_type = tipo;
  l.l_whence = SEEK_SET;
  l.l_start = static_cast<off_t>(kByte);
  l.l_len = 1;
  return fcntl(file, comando, &l) == 0;
}
#endif

}  // namespace

#ifdef _WIN32

Titolare::Titolare(const std::string& nomefile, TipoLucchetto) {
  HANDLE h = CreateFileW(std::filesystem::u8path(nomefile).wstring().c_str(),
                         GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  file_ = h;
  OVERLAPPED ov = {};
  ov.OffsetHigh = static_cast<DWORD>(kByte >> 32);
  tiene_ = LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov) != 0;
}

void Titolare::lascia() {
  if (file_ == nullptr) return;
  CloseHandle(static_cast<HANDLE>(file_));  // which lets the lock go
  file_ = nullptr;
}

#else

Titolare::Titolare(const std::string& nomefile, TipoLucchetto tipo) {
  if (tipo == TipoLucchetto::file) {
    file_ = open(nomefile.c_str(), O_RDWR | O_CLOEXEC);
    tiene_ = file_ >= 0 && prendi(file_, F_OFD_SETLK);
    return;
  }
  // The child holds the lock until `fine` ends, and says through `detto`
  // whether it took it.
  int fine[2], detto[2];
  if (pipe(fine) != 0) return;
  if (pipe(detto) != 0) {
    close(fine[0]);
    close(fine[1]);
    return;
  }
  pid_t pid = fork();
  if (pid == 0) {
    close(fine[1]);
    close(detto[0]);
    int file = open(nomefile.c_str(), O_RDWR);
    char esito = file >= 0 && prendi(file, F_SETLK) ? '1' : '0';
    if (write(detto[1], &esito, 1) != 1) _exit(1);
    char c;
    while (read(fine[0], &c, 1) > 0) {
    }
    _exit(0);
  }
  close(fine[0]);
  close(detto[1]);
  fcntl(fine[1], F_SETFD, FD_CLOEXEC);  // a program started meanwhile must not keep it open
  segnale_ = fine[1];
  figlio_ = static_cast<int>(pid);
  char esito = '0';
  tiene_ = pid > 0 && read(detto[0], &esito, 1) == 1 && esito == '1';
  close(detto[0]);
}

void Titolare::lascia() {
  // Let go before the close: a child forked meanwhile that has not yet run
  // another program shares the open file, and with it the lock.
  if (file_ >= 0) prendi(file_, F_OFD_SETLK, F_UNLCK);
  if (file_ >= 0) close(file_);
  file_ = -1;
  if (segnale_ >= 0) close(segnale_);
  segnale_ = -1;
  if (figlio_ > 0) waitpid(figlio_, nullptr, 0);
  figlio_ = -1;
}

#endif

Titolare::~Titolare() { lascia(); }
