#pragma once

// Synthetic line lists for the benchmarks, made once by the generator and kept
// in NELVO_BENCH_DATA (default: the build's bench-data folder).
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace nelvo::bench {

// The path of a list of `lines` lines in the generator's form ("reduced",
// "full" or "160" for the 160-column catalogue form), seed 7, made on first
// use. generatorOptions are further options of the generator, e.g.
// "--other-molecules 10" or "--model realistic"; they become part of the
// file's name, so each choice has its own file.
inline std::string benchFile(const std::string& form, std::int64_t lines,
                             const std::string& generatorOptions = "") {
  const char* folder = std::getenv("NELVO_BENCH_DATA");
  const std::filesystem::path dir = folder ? folder : NELVO_DEFAULT_BENCH_DATA;
  std::filesystem::create_directories(dir);
  std::string name = form + "-" + std::to_string(lines);
  for (const char c : generatorOptions)
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  const std::filesystem::path path = dir / (name + ".txt");
  if (!std::filesystem::exists(path)) {
    const std::string command = std::string("'") + NELVO_GENERATOR + "' --lines " +
                                std::to_string(lines) + " --seed 7 --form " + form + " " +
                                generatorOptions + " --out '" + path.string() + ".part' && mv '" +
                                path.string() + ".part' '" + path.string() + "'";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("generator failed: " + command);
  }
  return path.string();
}

}  // namespace nelvo::bench
