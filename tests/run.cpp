#include "run.h"

#include <cerrno>
#include <csignal>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

std::string velmora() { return VELMORA_BIN; }

namespace {

[[noreturn]] void figlio(const std::string& cartella, int in, int out,
                         const std::vector<std::string>& comando) {
  dup2(in, STDIN_FILENO);
  dup2(out, STDOUT_FILENO);
  if (chdir(cartella.c_str()) != 0) _exit(126);
  std::vector<char*> argv;
  for (const std::string& a : comando) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

}  // namespace

Esito esegui(const std::string& cartella, const std::string& ingresso,
             const std::vector<std::string>& comando) {
  signal(SIGPIPE, SIG_IGN);  // velmora may end before it took all its input
  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  std::vector<std::string> argv = comando.empty() ? std::vector<std::string>{velmora()} : comando;
  pid_t pid = fork();
  if (pid == 0) figlio(cartella, in[0], out[1], argv);
  close(in[0]);
  close(out[1]);
  Esito e;
  std::size_t scritti = 0;
  if (ingresso.empty()) close(in[1]);
  bool aperto = !ingresso.empty();
  for (;;) {
    pollfd p[2] = {{out[0], POLLIN, 0}, {aperto ? in[1] : -1, POLLOUT, 0}};
    if (poll(p, 2, -1) < 0 && errno != EINTR) break;
    if (p[1].revents & (POLLOUT | POLLERR | POLLHUP)) {
      ssize_t w = write(in[1], ingresso.data() + scritti, ingresso.size() - scritti);
      if (w > 0) scritti += static_cast<std::size_t>(w);
      if (w < 0 || scritti == ingresso.size()) {
        close(in[1]);
        aperto = false;
      }
    }
    if (p[0].revents & (POLLIN | POLLHUP)) {
      char blocco[65536];
      ssize_t r = read(out[0], blocco, sizeof blocco);
      if (r <= 0) break;
      e.uscita.append(blocco, static_cast<std::size_t>(r));
    }
  }
  if (aperto) close(in[1]);
  close(out[0]);
  int stato;
  waitpid(pid, &stato, 0);
  if (WIFEXITED(stato)) e.stato = WEXITSTATUS(stato);
  if (WIFSIGNALED(stato)) e.segnale = WTERMSIG(stato);
  return e;
}
