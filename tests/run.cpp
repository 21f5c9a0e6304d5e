// Runs the built velmora binary with piped input (under the emulator of a
// cross tree), and collects its output, its screens and its exit.

#include "run.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <thread>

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
                         const std::vector<std::string>& comando, int ignorato = 0) {
  if (ignorato != 0) signal(ignorato, SIG_IGN);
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

namespace {

/// Reads `fd` until it ends, into `dove`; when `testo` is given, only until
/// `dove` holds it or five seconds have passed, and then says whether it did.
bool leggifino(int fd, std::string& dove, const std::string& testo = "") {
  auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    if (!testo.empty() && dove.find(testo) != std::string::npos) return true;
    if (!testo.empty() && std::chrono::steady_clock::now() > limite) return false;
    pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, 50) < 0 && errno != EINTR) return false;
    if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
    char blocco[4096];
    ssize_t r = read(fd, blocco, sizeof blocco);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return testo.empty();
    dove.append(blocco, static_cast<std::size_t>(r));
  }
}

Esito attendifine(pid_t pid, Esito e) {
  int stato;
  waitpid(pid, &stato, 0);
  if (WIFEXITED(stato)) e.stato = WEXITSTATUS(stato);
  if (WIFSIGNALED(stato)) e.segnale = WTERMSIG(stato);
  return e;
}

}  // namespace

Esito eseguilento(const std::string& cartella, const std::string& ingresso,
                  const std::vector<std::string>& comando) {
  int in[2], out[2];
  std::vector<std::string> argv = comando.empty() ? comandoper(velmora()) : comando;
  std::unique_lock<std::mutex> serratura(avvio);
  tubo(in);
  tubo(out);
  // The flag belongs to the pipe's open end, which velmora's standard
  // output shares.
  fcntl(out[1], F_SETFL, fcntl(out[1], F_GETFL) | O_NONBLOCK);
  std::size_t riempito = 0;
  const std::string riempitivo(4096, '.');
  for (ssize_t w; (w = write(out[1], riempitivo.data(), riempitivo.size())) > 0;)
    riempito += static_cast<std::size_t>(w);
  if (write(in[1], ingresso.data(), ingresso.size()) != static_cast<ssize_t>(ingresso.size()))
    throw std::runtime_error("the input does not fit in a pipe");
  pid_t pid = fork();
  if (pid == 0) figlio(cartella, in[0], out[1], -1, argv);
  serratura.unlock();
  close(in[0]);
  close(in[1]);
  close(out[1]);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Esito e;
  leggifino(out[0], e.uscita);
  close(out[0]);
  e.uscita.erase(0, riempito);
  return attendifine(pid, e);
}

Esito eseguiignorando(const std::string& cartella, int ignorato, const std::string& ingresso) {
  signal(SIGPIPE, SIG_IGN);
  int in[2], out[2];
  std::unique_lock<std::mutex> serratura(avvio);
  tubo(in);
  tubo(out);
  pid_t pid = fork();
  if (pid == 0) figlio(cartella, in[0], out[1], -1, comandoper(velmora()), ignorato);
  serratura.unlock();
  close(in[0]);
  close(out[1]);
  Esito e;
  if (leggifino(out[0], e.uscita, "Digita la scelta...")) {
    kill(pid, ignorato);
    // Should velmora have ended already, what it wrote tells.
    if (write(in[1], ingresso.data(), ingresso.size()) < 0) e.uscita += "<no input taken>";
  }
  close(in[1]);
  leggifino(out[0], e.uscita);
  close(out[0]);
  return attendifine(pid, e);
}
