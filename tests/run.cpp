#include "run.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

std::string velmora() { return VELMORA_BIN; }

#ifndef VELMORA_EMULATORE
#define VELMORA_EMULATORE ""
#endif

std::vector<std::string> emulatore() {
  const char* scelto = std::getenv("VELMORA_EMULATORE");
  std::string parole = scelto != nullptr ? scelto : VELMORA_EMULATORE;
  std::vector<std::string> e;
  for (std::size_t inizio = 0; inizio < parole.size();) {
    std::size_t fine = parole.find(';', inizio);
    if (fine == std::string::npos) fine = parole.size();
    if (fine > inizio) e.push_back(parole.substr(inizio, fine - inizio));
    inizio = fine + 1;
  }
  return e;
}

std::vector<std::string> comandoper(const std::string& bin, std::vector<std::string> prima) {
  for (std::string& parola : emulatore()) prima.push_back(std::move(parola));
  prima.push_back(bin);
  return prima;
}

namespace {

/// Held from making a pipe to the fork that uses it, so that a session
/// started meanwhile from another thread never inherits its ends.
std::mutex avvio;

/// A pipe whose ends are not inherited by the programs we start.
void tubo(int (&estremi)[2]) {
  if (pipe(estremi) != 0) throw std::runtime_error("pipe failed");
  fcntl(estremi[0], F_SETFD, FD_CLOEXEC);
  fcntl(estremi[1], F_SETFD, FD_CLOEXEC);
}

[[noreturn]] void figlio(const std::string& cartella, int in, int out, int err,
                         const std::vector<std::string>& comando) {
  dup2(in, STDIN_FILENO);
  dup2(out, STDOUT_FILENO);
  if (err >= 0) dup2(err, STDERR_FILENO);
  if (chdir(cartella.c_str()) != 0) _exit(126);
  std::vector<char*> argv;
  for (const std::string& a : comando) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

}  // namespace

Esito esegui(const std::string& cartella, const std::string& ingresso,
             const std::vector<std::string>& comando, std::string* errori) {
  signal(SIGPIPE, SIG_IGN);  // velmora may end before it took all its input
  int in[2], out[2], err[2] = {-1, -1};
  std::vector<std::string> argv = comando.empty() ? comandoper(velmora()) : comando;
  std::unique_lock<std::mutex> serratura(avvio);
  tubo(in);
  tubo(out);
  if (errori != nullptr) tubo(err);
  pid_t pid = fork();
  if (pid == 0) figlio(cartella, in[0], out[1], err[1], argv);
  serratura.unlock();
  close(in[0]);
  close(out[1]);
  if (err[1] >= 0) close(err[1]);
  Esito e;
  std::size_t scritti = 0;
  if (ingresso.empty()) close(in[1]);
  bool aperto = !ingresso.empty();
  // Standard output and standard error, read until each of them ends.
  int letti[2] = {out[0], err[0]};
  std::string* raccolte[2] = {&e.uscita, errori};
  while (letti[0] >= 0 || letti[1] >= 0) {
    pollfd p[3] = {{letti[0], POLLIN, 0}, {letti[1], POLLIN, 0},
                   {aperto ? in[1] : -1, POLLOUT, 0}};
    if (poll(p, 3, -1) < 0 && errno != EINTR) break;
    if (p[2].revents & (POLLOUT | POLLERR | POLLHUP)) {
      ssize_t w = write(in[1], ingresso.data() + scritti, ingresso.size() - scritti);
      if (w > 0) scritti += static_cast<std::size_t>(w);
      if (w < 0 || scritti == ingresso.size()) {
        close(in[1]);
        aperto = false;
      }
    }
    for (int i = 0; i < 2; ++i) {
      if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char blocco[65536];
      ssize_t r = read(letti[i], blocco, sizeof blocco);
      if (r < 0 && errno == EINTR) continue;
      if (r > 0) {
        raccolte[i]->append(blocco, static_cast<std::size_t>(r));
      } else {
        close(letti[i]);
        letti[i] = -1;
      }
    }
  }
  if (aperto) close(in[1]);
  for (int fd : letti)
    if (fd >= 0) close(fd);
  int stato;
  waitpid(pid, &stato, 0);
  if (WIFEXITED(stato)) e.stato = WEXITSTATUS(stato);
  if (WIFSIGNALED(stato)) e.segnale = WTERMSIG(stato);
  return e;
}
