// Times one run of a command, started without a shell, its standard input
// from a file when asked and its output thrown away: prints its wall, user
// and system time in seconds, to the microsecond.  GNU time prints
// hundredths, too coarse for scans that last a few tens of milliseconds,
// and a shell around the command would add its own start to every run.
// POSIX only.

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double secondi(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

/// In the child: standard input from `ingresso` (none: as it is), standard
/// output to /dev/null, then the command.
[[noreturn]] void avvia(const char* ingresso, char** comando) {
  if (ingresso != nullptr) {
    int f = open(ingresso, O_RDONLY);
    if (f < 0 || dup2(f, STDIN_FILENO) < 0) {
      std::perror(ingresso);
      _exit(127);
    }
    close(f);
  }
  int nulla = open("/dev/null", O_WRONLY);
  if (nulla >= 0) dup2(nulla, STDOUT_FILENO);
  execvp(comando[0], comando);
  std::perror(comando[0]);
  _exit(127);
}

}  // namespace

int main(int argc, char** argv) {
  const char* ingresso = nullptr;
  int primo = 1;
  if (primo + 1 < argc && std::strcmp(argv[primo], "-i") == 0) {
    ingresso = argv[primo + 1];
    primo += 2;
  }
  if (primo >= argc) {
    std::fprintf(stderr, "usage: velmora_timer [-i INPUT] COMMAND [ARG...]\n");
    return 2;
  }
  const auto inizio = std::chrono::steady_clock::now();
  pid_t figlio = fork();
  if (figlio < 0) {
    std::perror("fork");
    return 1;
  }
  if (figlio == 0) avvia(ingresso, argv + primo);
  int stato = 0;
  struct rusage uso = {};
  while (wait4(figlio, &stato, 0, &uso) < 0) {
    if (errno != EINTR) {
      std::perror("wait4");
      return 1;
    }
  }
  const std::chrono::duration<double> trascorso = std::chrono::steady_clock::now() - inizio;
  std::printf("%.6f %.6f %.6f\n", trascorso.count(), secondi(uso.ru_utime), secondi(uso.ru_stime));
  if (!WIFEXITED(stato)) return 1;
  return WEXITSTATUS(stato);
}
