// Another program that holds the lock of a data file, built for Windows or
// for POSIX systems from this one source, as the smoke test needs on both
// sides of Wine: opens the file named by its argument, takes the write lock
// on its byte at 2^62 (LockFileEx on Windows, F_OFD_SETLK elsewhere), and
// writes "1" once it holds it.  When its standard input ends it writes
// " intatto" when the file is as long as when the lock was taken, else
// " toccato" (someone wrote while it held the lock), then lets go.  Exits
// 1 when it cannot take the lock.

#include <cstdint>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const std::uint64_t kByte = std::uint64_t{1} << 62;

#ifdef _WIN32
using File = HANDLE;

File apri(const char* nome) {
  HANDLE h = CreateFileA(nome, GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  return h;
}
bool valido(File f) { return f != INVALID_HANDLE_VALUE; }
bool blocca(File f) {
  OVERLAPPED ov = {};
  ov.OffsetHigh = static_cast<DWORD>(kByte >> 32);
  return LockFileEx(f, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov) != 0;
}
std::uint64_t dimensione(File f) {
  LARGE_INTEGER d;
  return GetFileSizeEx(f, &d) ? static_cast<std::uint64_t>(d.QuadPart) : ~std::uint64_t{0};
}
#else
using File = int;

File apri(const char* nome) { return open(nome, O_RDWR); }
bool valido(File f) { return f >= 0; }
bool blocca(File f) {
  struct flock l;
  std::memset(&l, 0, sizeof l);
  l.l_type = F_WRLCK;
  l.l_whence = SEEK_SET;
  l.l_start = static_cast<off_t>(kByte);
  l.l_len = 1;
#ifdef F_OFD_SETLK
  if (fcntl(f, F_OFD_SETLK, &l) == 0) return true;
#endif
  return fcntl(f, F_SETLK, &l) == 0;
}
std::uint64_t dimensione(File f) {
  struct stat st;
  return fstat(f, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : ~std::uint64_t{0};
}
#endif

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  File f = apri(argv[1]);
  if (!valido(f) || !blocca(f)) return 1;
  std::uint64_t prima = dimensione(f);
  std::fputs("1", stdout);
  std::fflush(stdout);
  while (std::getchar() != EOF) {
  }
  std::fputs(dimensione(f) == prima ? " intatto" : " toccato", stdout);
  std::fflush(stdout);
  return 0;  // the lock goes with the program
}
