// nelvo-generate: writes a synthetic line list in the reduced, the full-width or
// the 160-column catalogue form.
//
//   nelvo-generate --lines N --out FILE [--seed S] [--form reduced|full|160]
//                  [--model uniform|realistic] [--from NU] [--to NU]
//                  [--line-end lf|crlf] [--other-molecules PERCENT]
//   nelvo-generate --help
//
// The bundled sample list is made with
//   nelvo-generate --lines 5000 --seed 1 --model realistic --out data/sample.reduced

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "band_lines.h"
#include "synthetic_lines.h"

namespace {

using nelvo::generator::GeneratorOptions;
using nelvo::generator::LineEnd;
using nelvo::generator::LineForm;
using nelvo::generator::LineModel;

// 8 << 20 is 8388608 bytes, the most that writeLines hands to one fwrite.
constexpr std::size_t kBufferBytes = std::size_t{8} << 20;

constexpr const char* kUsage =
    "usage: nelvo-generate --lines N --out FILE [--seed S] [--form reduced|full|160]\n"
    "                      [--model uniform|realistic] [--from NU] [--to NU]\n"
    "                      [--line-end lf|crlf] [--other-molecules PERCENT]\n"
    "       nelvo-generate -h|--help\n"
    "Writes N synthetic lines sorted by wavenumber (default range 500 .. 5000 cm-1).\n"
    "  --form             reduced records (default), full-width lines or 160-column lines\n"
    "  --model            values spread evenly (default) or bands of H2O, CO2 and O3\n"
    "  --line-end         CR LF by default, LF for the 160-column form; reduced: crlf only\n"
    "  --other-molecules  share of lines given molecule numbers from 4 on (default 0)\n"
    "  -h, --help         print this and exit\n";

struct Arguments {
  GeneratorOptions options;
  std::string out;
  bool help = false;  // the usage was asked for: nothing else is read
};

// Succeeds only when from_chars consumes the whole non-empty text, so "12x", "", a leading "+" or
// a leading space are rejected. No locale affects how a double is read.
template <typename T>
bool parseNumber(std::string_view text, T& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}

// Sets value to the choice named text; false when no choice has that name.
template <typename T, std::size_t N>
bool parseChoice(std::string_view text, const std::pair<std::string_view, T> (&choices)[N],
                 T& value) {
  // The match is exact and case-sensitive; value is left unchanged when no name matches.
  for (const auto& [name, choice] : choices) {
    if (text == name) {
      value = choice;
      return true;
    }
  }
  return false;
}

constexpr std::pair<std::string_view, LineForm> kForms[] = {
    {"reduced", LineForm::Reduced}, {"full", LineForm::Full}, {"160", LineForm::Catalogue}};
constexpr std::pair<std::string_view, LineModel> kModels[] = {{"uniform", LineModel::Uniform},
                                                              {"realistic", LineModel::Realistic}};
constexpr std::pair<std::string_view, LineEnd> kLineEnds[] = {{"lf", LineEnd::Lf},
                                                              {"crlf", LineEnd::CrLf}};

// Nothing when the arguments are not understood; the reason is printed.
std::optional<Arguments> parseArguments(int argc, char** argv) {
  Arguments arguments;
  bool haveLines = false;
  for (int i = 1; i < argc; i += 2) {
    const std::string_view name = argv[i];
    if (name == "--help" || name == "-h") {
      arguments.help = true;
      return arguments;
    }
    // A final name with no value after it.
    if (i + 1 >= argc) {
      std::fprintf(stderr, "nelvo-generate: %s needs a value\n", argv[i]);
      return std::nullopt;
    }
    const std::string_view value = argv[i + 1];
    bool ok = true;
    if (name == "--lines") {
      ok = parseNumber(value, arguments.options.lines);
      // Set even when the number is bad; the ok test below rejects that case anyway.
      haveLines = true;
    } else if (name == "--out") {
      arguments.out = value;
      ok = !value.empty();
    } else if (name == "--seed") {
      ok = parseNumber(value, arguments.options.seed);
    } else if (name == "--from") {
      ok = parseNumber(value, arguments.options.from);
    } else if (name == "--to") {
      ok = parseNumber(value, arguments.options.to);
    } else if (name == "--form") {
      ok = parseChoice(value, kForms, arguments.options.form);
    } else if (name == "--model") {
      ok = parseChoice(value, kModels, arguments.options.model);
    } else if (name == "--line-end") {
      ok = parseChoice(value, kLineEnds, arguments.options.lineEnd);
    } else if (name == "--other-molecules") {
      ok = parseNumber(value, arguments.options.otherMoleculesPercent);
    } else {
      std::fprintf(stderr, "nelvo-generate: unknown option %s\n", argv[i]);
      return std::nullopt;
    }
    if (!ok) {
      std::fprintf(stderr, "nelvo-generate: invalid value '%s' for %s\n", argv[i + 1], argv[i]);
      return std::nullopt;
    }
  }
  // A repeated option overwrites the earlier value; only --lines and --out must appear.
  if (!haveLines || arguments.out.empty()) {
    std::fprintf(stderr, "nelvo-generate: --lines and --out are required\n");
    return std::nullopt;
  }
  // validate yields an empty string when the options are usable. A complaint about the realistic
  // model also reports how many model lines lie in the range, so a fitting count can be chosen.
  if (const char* problem = nelvo::generator::validate(arguments.options); *problem != '\0') {
    std::fprintf(stderr, "nelvo-generate: %s\n", problem);
    if (std::string_view(problem).starts_with("the realistic model"))
      std::fprintf(stderr, "nelvo-generate: the realistic model holds %lld lines in %g .. %g\n",
                   static_cast<long long>(nelvo::generator::bandLineCount(arguments.options.from,
                                                                          arguments.options.to)),
                   arguments.options.from, arguments.options.to);
    return std::nullopt;
  }
  return arguments;
}

// Writes every line through one large buffer; false with errno set on failure.
bool writeLines(std::FILE* file, const GeneratorOptions& options) {
  const std::size_t lineBytes = nelvo::generator::lineBytes(options);
  // Only whole lines go into the buffer: a 46-byte line gives 8388608 / 46 = 182361 lines per
  // block.
  const std::size_t linesPerBlock = kBufferBytes / lineBytes;
  const auto buffer = std::make_unique<char[]>(linesPerBlock * lineBytes);
  nelvo::generator::SyntheticLines lines(options);
  // Each block is filled at fixed offsets of lineBytes and written with one fwrite; the last block
  // holds the remainder.
  for (std::int64_t left = options.lines; left > 0;) {
    const std::size_t block = left < static_cast<std::int64_t>(linesPerBlock)
                                  ? static_cast<std::size_t>(left)
                                  : linesPerBlock;
    for (std::size_t i = 0; i < block; ++i) lines.writeNext(buffer.get() + i * lineBytes);
    // fwrite counts whole items written, so a short count means a failed or partial write.
    if (std::fwrite(buffer.get(), lineBytes, block, file) != block) return false;
    left -= static_cast<std::int64_t>(block);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Arguments> arguments = parseArguments(argc, argv);
  if (!arguments) {
    std::fputs(kUsage, stderr);
    // Exit status 2 marks bad arguments, with the usage on stderr; status 1 below marks file
    // errors.
    return 2;
  }
  if (arguments->help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  const char* path = arguments->out.c_str();
  // Binary mode keeps each line's bytes, CR LF included, exactly as built, so the file layout
  // matches lineBytes.
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "nelvo-generate: cannot create %s: %s\n", path, std::strerror(errno));
    return 1;
  }
  // The stream is unbuffered because writeLines already passes whole blocks. setvbuf must come
  // before any other operation on the stream.
  std::setvbuf(file, nullptr, _IONBF, 0);
  bool ok = writeLines(file, arguments->options);
  // Saved before fclose can change errno.
  int error = errno;
  // A close failure counts only when the writes succeeded, so the first error is the one reported.
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    std::fprintf(stderr, "nelvo-generate: cannot write %s: %s\n", path, std::strerror(error));
    std::error_code ignored;
    // Only a regular file is removed, so a device or fifo given as --out is left in place; the
    // error_code overloads do not throw.
    if (std::filesystem::is_regular_file(path, ignored))
      std::filesystem::remove(path, ignored);  // no truncated list left behind
    return 1;
  }
  return 0;
}
