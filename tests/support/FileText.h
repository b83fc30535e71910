#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace ash::test {

// A file's whole text (empty when it cannot be read): tests that read sources, docs and goldens.
inline std::string ReadFileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace ash::test
