#pragma once

// Synthetic line lists for the benchmarks, made once by the generator and kept
// in NELVO_BENCH_DATA (default: the build's bench-data folder).
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace nelvo::bench {

inline std::string benchFile(const std::string& form, std::int64_t lines) {
  const char* folder = std::getenv("NELVO_BENCH_DATA");
  const std::filesystem::path dir = folder ? folder : NELVO_DEFAULT_BENCH_DATA;
  std::filesystem::create_directories(dir);
  const std::filesystem::path path = dir / (form + "-" + std::to_string(lines) + ".txt");
  if (!std::filesystem::exists(path)) {
    const std::string command = std::string("'") + NELVO_GENERATOR + "' --lines " +
                                std::to_string(lines) + " --seed 7 --form " + form + " --out '" +
                                path.string() + ".part' && mv '" + path.string() + ".part' '" +
                                path.string() + "'";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("generator failed: " + command);
  }
  return path.string();
}

}  // namespace nelvo::bench
