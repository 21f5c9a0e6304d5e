// A scratch directory for one test: made afresh, its files written and
// read, and removed with everything in it.

#include "tempdir.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

// Up to 100 random names under the system temp directory are tried; a name already taken makes
// create_directory return false, so the next draw is tried, and after 100 misses construction
// throws.
CartellaTemporanea::CartellaTemporanea() {
  std::random_device dispositivo;
  std::mt19937_64 caso(dispositivo() ^
                       static_cast<std::uint64_t>(
                           std::chrono::steady_clock::now().time_since_epoch().count()));
  for (int prova = 0; prova < 100; ++prova) {
    fs::path p = fs::temp_directory_path() / ("velmora-" + std::to_string(caso() % 1000000000));
    std::error_code e;
    if (fs::create_directory(p, e)) {
      // Stored with forward slashes, matching the "/" that file() joins with.
      percorso_ = p.generic_string();
      return;
    }
  }
  throw std::runtime_error("cannot make a scratch directory");
}

CartellaTemporanea::~CartellaTemporanea() {
  std::error_code e;
  // Owner rights are added back to the directory itself first, so remove_all can still list and
  // delete its entries; errors go to e so the destructor never throws.
  fs::permissions(percorso_, fs::perms::owner_all, fs::perm_options::add, e);
  fs::remove_all(percorso_, e);
}

void CartellaTemporanea::scrivi(const std::string& nome, const std::string& contenuto) const {
  std::ofstream f(file(nome), std::ios::binary);
  f << contenuto;
}

std::string CartellaTemporanea::leggi(const std::string& nome) const {
  std::ifstream f(file(nome), std::ios::binary);
  if (!f) return "<missing>";
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

CartellaCorrente::CartellaCorrente() : prima_(fs::current_path()) {
  fs::current_path(fs::u8path(cartella_.percorso()));
}

CartellaCorrente::~CartellaCorrente() {
  // The destructor body runs before the member cartella_ is destroyed, so the old folder is
  // current again before the scratch one is removed.
  std::error_code e;
  fs::current_path(prima_, e);
}
