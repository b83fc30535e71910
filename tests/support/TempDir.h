#pragma once

#include <filesystem>
#include <string>

namespace ash::test {

// A fresh folder under the system temp folder, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  [[nodiscard]] const std::filesystem::path& Path() const { return path; }
  [[nodiscard]] std::filesystem::path operator/(const std::string& name) const { return path / name; }
  void Write(const std::string& name, const std::string& content) const;
  [[nodiscard]] std::string Read(const std::string& name) const;

 private:
  std::filesystem::path path;
};

}  // namespace ash::test
