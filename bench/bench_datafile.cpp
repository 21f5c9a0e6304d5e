// Counting and reading records on generated data in a file in the page cache.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "datafile.h"

namespace {

/// A data file of `righe` records, written once per size.
std::string filedi(long righe) {
  std::string nome = "/tmp/velmora-bench-" + std::to_string(righe) + ".txt";
  if (access(nome.c_str(), R_OK) == 0) return nome;
  std::FILE* f = std::fopen(nome.c_str(), "wb");
  for (long i = 0; i < righe; ++i) std::fprintf(f, "Mario De_Luca %ld.50\n", i % 100000);
  std::fclose(f);
  return nome;
}

void Conto(benchmark::State& stato) {
  std::string nome = filedi(stato.range(0));
  for (auto _ : stato) {
    maniglia file;
    attesa a = iniziaattesa();
    if (!aprilettura(nome.c_str(), file, a)) std::abort();
    benchmark::DoNotOptimize(contodatifile(file));
    chiudifile(file);
  }
  stato.SetItemsProcessed(stato.iterations() * stato.range(0));
}
BENCHMARK(Conto)->Arg(1000)->Arg(1000000);

void LetturaRecord(benchmark::State& stato) {
  std::string nome = filedi(stato.range(0));
  lettore l;
  for (auto _ : stato) {
    maniglia file;
    attesa a = iniziaattesa();
    if (!aprilettura(nome.c_str(), file, a)) std::abort();
    avvialettore(l, file);
    dipendente d;
    while (!solospazio(l) && leggirecord(l, d)) benchmark::DoNotOptimize(d.stipendio);
    chiudifile(file);
  }
  stato.SetItemsProcessed(stato.iterations() * stato.range(0));
}
BENCHMARK(LetturaRecord)->Arg(1000)->Arg(1000000);

}  // namespace
