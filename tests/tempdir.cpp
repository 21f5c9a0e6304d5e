#include "tempdir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

CartellaTemporanea::CartellaTemporanea() {
  std::string modello = (std::filesystem::temp_directory_path() / "velmora-XXXXXX").string();
  if (mkdtemp(modello.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  percorso_ = modello;
}

CartellaTemporanea::~CartellaTemporanea() {
  std::error_code e;
  std::filesystem::permissions(percorso_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, e);
  std::filesystem::remove_all(percorso_, e);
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
