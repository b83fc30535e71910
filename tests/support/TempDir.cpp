/*
 * Gives each test its own scratch folder, which lasts as long as the object does. The process id,
 * a per-process counter and a random number keep the folder names of parallel or repeated runs
 * apart.
 */
#include "support/TempDir.h"

#include <unistd.h>
#include <atomic>
#include <fstream>
#include <random>
#include <sstream>

namespace ash::test {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  path = std::filesystem::temp_directory_path() / ("ashwalker-test-" + std::to_string(::getpid()) + "-" +
                                                   std::to_string(counter++) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(path);
}

TempDir::~TempDir() {
  // With an error code, a failed removal is ignored instead of throwing from the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

void TempDir::Write(const std::string& name, const std::string& content) const {
  std::filesystem::create_directories((path / name).parent_path());
  std::ofstream out(path / name, std::ios::binary);
  out << content;
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(path / name, std::ios::binary);
  // A file that cannot be opened reads as an empty string.
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

}  // namespace ash::test
