// Completing a file name in a folder of 100,000 data files, a few of which
// begin with what is typed.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "completion.h"

namespace {

const long kFile = 100000;

/// Makes the empty file `nome`, without the sync that creating a data file
/// costs.
void crea(const std::string& nome) {
  int f = open(nome.c_str(), O_WRONLY | O_CREAT, 0644);
  if (f < 0) std::abort();
  close(f);
}

/// The folder, filled once: kFile data files, five of them "mario...".
std::string cartella() {
  std::string nome = "/tmp/velmora-bench-cartella-" + std::to_string(kFile);
  std::string pronta = nome + "/.pronta";
  if (access(pronta.c_str(), F_OK) == 0) return nome;
  if (mkdir(nome.c_str(), 0755) != 0 && errno != EEXIST) std::abort();
  char file[64];
  for (long i = 0; i < kFile; ++i) {
    if (i % (kFile / 5) == 0) std::snprintf(file, sizeof file, "/mario%ld.txt", i);
    else std::snprintf(file, sizeof file, "/dati%06ld.txt", i);
    crea(nome + file);
  }
  crea(pronta);
  return nome;
}

void Completa100000(benchmark::State& stato) {
  std::string nome = cartella();
  if (chdir(nome.c_str()) != 0) std::abort();
  for (auto _ : stato) {
    Completamento c = completa("mar", 3, 18, false);
    if (c.nomi.size() != 5) std::abort();
    benchmark::DoNotOptimize(c);
  }
  stato.SetItemsProcessed(stato.iterations() * kFile);
}
BENCHMARK(Completa100000)->Unit(benchmark::kMillisecond);

/// Tab on an empty line: every name is a candidate, its type from the
/// folder's listing.
void Completa100000Tutti(benchmark::State& stato) {
  std::string nome = cartella();
  if (chdir(nome.c_str()) != 0) std::abort();
  for (auto _ : stato) {
    Completamento c = completa("", 0, 18, false);
    if (c.nomi.size() != static_cast<std::size_t>(kFile)) std::abort();
    benchmark::DoNotOptimize(c);
  }
  stato.SetItemsProcessed(stato.iterations() * kFile);
}
BENCHMARK(Completa100000Tutti)->Unit(benchmark::kMillisecond);

}  // namespace
