#pragma once

// Builders of small line-list files for tests: records laid out field by field,
// written into a temporary folder that is removed afterwards.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace nelvo::testing {

// One line of a reduced line list; each field is the text written right-aligned
// into its positions (wavenumber 1-12, intensity 13-23, energy 30-38, molecule 44).
struct Line {
  std::string wavenumber = "1000.000000";
  std::string intensity = "0.1234E-19";
  std::string energy = "1234.5678";
  std::string molecule = "1";
};

inline std::string rightAligned(const std::string& text, std::size_t width) {
  return text.size() >= width ? text.substr(0, width)
                              : std::string(width - text.size(), ' ') + text;
}

// The 46-byte record of a line.
inline std::string record(const Line& line) {
  return rightAligned(line.wavenumber, 12) + rightAligned(line.intensity, 11) + " .0700" +
         rightAligned(line.energy, 9) + "     " + rightAligned(line.molecule, 1) + "\r\n";
}

inline std::string records(const std::vector<Line>& lines) {
  std::string text;
  for (const Line& line : lines) text += record(line);
  return text;
}

// A temporary folder, removed with its content when the object goes.
class TempDir {
 public:
  TempDir() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("nelvo-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string path(const std::string& name) const { return (path_ / name).string(); }

  // Writes bytes into the file name and returns its path.
  std::string write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
    return path(name);
  }

 private:
  std::filesystem::path path_;
};

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace nelvo::testing
