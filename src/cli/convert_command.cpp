#include <cstdio>

#include "command_line.h"
#include "commands.h"
#include "linelist/converter.h"
#include "linelist/record_file.h"
#include "tool_errors.h"

namespace nelvo::cli {

namespace {

// The form named by --form: "full" (or "252", its width) or "160"; none given lets the source's
// first line decide.
SourceForm formOption(const CommandLine& line) {
  const std::string* form = line.value("--form");
  if (form == nullptr) return SourceForm::Detect;
  if (*form == "full" || *form == "252") return SourceForm::FullWidth;
  if (*form == "160") return SourceForm::Columns160;
  throw UsageError("--form takes full, 252 or 160");
}

}  // namespace

int runConvert(const CommandLine& line) {
  const std::string& source = line.positional.at(0);
  const std::string target = line.positional.size() == 2 ? line.positional[1] : source + ".reduced";
  const SourceForm form = formOption(line);
  // A source that opens leaves the target as the file a failed conversion concerns.
  aboutFile(source, [&] { const RecordFile opened(source); });
  const ConversionCount count = aboutFile<FileError>(target, [&] {
    try {
      return convertLineList(source, target, form);
    } catch (const FileError& error) {
      // A compressed source that cannot be decoded names itself.
      if (error.code() == FileError::kDamagedCompressed) throw FileNamedError(source, error.what());
      throw;
    }
  });
  std::printf("%s\n", conversionReport(count).c_str());
  return 0;
}

}  // namespace nelvo::cli
