// File descriptors on POSIX systems: the wait until one is ready, and the
// whole write, on pipes, a non-blocking one among them.

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "descriptor-posix.h"

namespace {

class Descrittore : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(pipe(tubo_), 0); }
  void TearDown() override {
    for (int fd : tubo_)
      if (fd >= 0) close(fd);
  }
  /// Closes the end `i` of the pipe now.
  void chiudi(int i) {
    close(tubo_[i]);
    tubo_[i] = -1;
  }
  int tubo_[2] = {-1, -1};
};

TEST_F(Descrittore, ProntoQuandoCEDaLeggere) {
  EXPECT_FALSE(pronto(tubo_[0], false, 0));
  EXPECT_FALSE(pronto(tubo_[0], false, 20));
  EXPECT_TRUE(pronto(tubo_[1], true, 0));
  ASSERT_TRUE(scrivitutto(tubo_[1], "x", 1));
  EXPECT_TRUE(pronto(tubo_[0], false, 0));
  EXPECT_TRUE(pronto(tubo_[0], false, -1));
}

/// A text longer than the pipe holds, into its non-blocking end, arrives
/// whole and in order while another process reads it.
TEST_F(Descrittore, TuttoSuUnTuboNonBloccante) {
  std::string testo;
  for (int i = 0; testo.size() < 1024 * 1024; ++i) testo += std::to_string(i) + "\n";
  ASSERT_EQ(fcntl(tubo_[1], F_SETFL, fcntl(tubo_[1], F_GETFL) | O_NONBLOCK), 0);
  pid_t figlio = fork();
  ASSERT_GE(figlio, 0);
  if (figlio == 0) {
    close(tubo_[1]);
    std::string letto;
    char pezzo[4096];
    for (ssize_t r; (r = read(tubo_[0], pezzo, sizeof pezzo)) != 0;)
      if (r > 0) letto.append(pezzo, static_cast<std::size_t>(r));
    _exit(letto == testo ? 0 : 1);
  }
  chiudi(0);
  EXPECT_TRUE(scrivitutto(tubo_[1], testo.data(), testo.size()));
  chiudi(1);
  int stato = 0;
  ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
  EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
}

/// A write that fails otherwise (no reader left) says so.
TEST_F(Descrittore, SenzaLettoreFallisce) {
  struct sigaction ignora = {}, prima = {};
  ignora.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignora, &prima);
  chiudi(0);
  EXPECT_FALSE(scrivitutto(tubo_[1], "Anna", 4));
  sigaction(SIGPIPE, &prima, nullptr);
}

}  // namespace
