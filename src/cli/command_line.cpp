/*
 * Turns the arguments after the program's name into an Invocation using CLI11. parseInvocation
 * gives each command a CommandWords, which registers that command's positional slots, value
 * options and flags on a CLI11 subcommand and collects what parsing hands them into a CommandLine.
 * Before parsing, the arguments are checked for an unknown first word, each "--opt=" is split off
 * into an empty value, and the list is reversed. Requests for help or the version come back as
 * text to print. Any other parse failure becomes a UsageError; otherwise the one parsed command's
 * words are taken out.
 */
#include "command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>

#include "viewer/intensity_axis_edge.h"

namespace nelvo::cli {

namespace {

constexpr const char* kToolDescription =
    "nelvo: the line-list tool for scripts. It reads reduced line lists (.reduced,\n"
    "46-byte records) as the viewer does, and 160- and 252-column catalogues in place.";

// The plot examples appear only in builds with NELVO_WITH_PLOT, matching the plot command
// registered below.
constexpr const char* kToolFooter =
    "Run 'nelvo COMMAND --help' for a command's options.\n"
    "\n"
    "Examples:\n"
    "  nelvo range data/sample.reduced\n"
    "  nelvo lines data/sample.reduced --from=1000 --to=1100 --molecules H2O,O3\n"
    "  nelvo lines data/sample.reduced --quantity all\n"
    "  nelvo lines data/sample.reduced --temperature 1500\n"
    "  nelvo lines data/sample.reduced --count\n"
    "  nelvo lines data/sample.par --molecules CO --quantity all\n"
    "  nelvo convert lines.par lines.reduced\n"
#ifdef NELVO_WITH_PLOT
    "  nelvo plot data/sample.reduced --quantity energies --out chart.png --size 1200x800\n"
    "  nelvo plot data/sample.par --molecules CO,CH4 --out chart.png\n"
#endif
    ;

// Collects one command's words while CLI11 parses them.
class CommandWords {
 public:
  CommandWords(CLI::App& tool, const std::string& name, const std::string& description)
      : command_(tool.add_subcommand(name, description)) {
    // Puts the command under the "Commands" heading of the tool's help.
    command_->group("Commands");
  }

  CLI::App& command() const { return *command_; }

  // Each slot is a unique_ptr because CLI11 keeps a reference to the string. The string's address
  // must stay fixed while slots_ grows, which a vector of plain strings would not ensure.
  void positional(const std::string& name, const std::string& help, bool required = true) {
    slots_.push_back(std::make_unique<std::string>());
    CLI::Option* option = command_->add_option(name, *slots_.back(), help)->type_name("");
    // options_ stays index-aligned with slots_, which take() relies on.
    if (required) option->required();
    // An optional positional counts only when given.
    options_.push_back(option);
  }

  CLI::Option* value(const std::string& name, const std::string& valueName,
                     const std::string& help) {
    // The callback files the value under the option's full name, such as "--from", the key that
    // CommandLine::value looks up.
    return command_
        ->add_option_function<std::string>(
            name, [this, name](const std::string& text) { line_.values[name] = text; }, help)
        ->type_name(valueName);
  }

  void flag(const std::string& name, const std::string& help) {
    // A flag given twice is recorded twice, and hasFlag only asks whether it is there.
    command_->add_flag_callback(
        name, [this, name] { line_.flags.push_back(name); }, help);
  }

  bool chosen() const { return command_->parsed(); }

  // Moves line_ out, so call it once, after parsing.
  CommandLine take() {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      // A positional that was not given is left out rather than passed on as an empty string. For
      // example, convert with only SOURCE yields one positional, and runConvert then derives the
      // output name.
      if (options_[i]->count() > 0) line_.positional.push_back(*slots_[i]);
    }
    return std::move(line_);
  }

 private:
  CLI::App* command_;
  std::vector<std::unique_ptr<std::string>> slots_;
  std::vector<CLI::Option*> options_;
  CommandLine line_;
};

void addFormOption(CommandWords& words) {
  words
      .value("--form", "FORM",
             "the file's form: reduced, 160 or 252 (default: recognised from its first line)")
      ->check(CLI::IsMember({"reduced", "160", "252"}));
}

void addSelectionOptions(CommandWords& words, const std::vector<std::string>& quantities,
                         const std::string& quantityHelp) {
  words.value("--from", "NU", "lowest wavenumber in cm-1 (default: the file's first)");
  words.value("--to", "NU", "highest wavenumber in cm-1 (default: the file's last)");
  words.value("--molecules", "LIST",
              "comma-separated names as in the isotopologue table: H2O,CO2,O3,CO,CH4,...\n"
              "(default: H2O,CO2,O3, or those of --isotopologues; '' for none)");
  words.value("--isotopologues", "LIST",
              "only the lines of these isotopologues: formulas (H2(18O)) or\n"
              "MOLECULE/NUMBER (1/2), comma-separated; a reduced list's lines count as\n"
              "their molecule's principal isotopologue");
  words.value("--quantity", "Q", quantityHelp)->check(CLI::IsMember(quantities));
  words.value("--temperature", "K",
              "the temperature in kelvin the intensities are given at (default: 296)");
  addFormOption(words);
}

// "--opt=" becomes "--opt" "" so that an empty value can be given either way.
std::vector<std::string> withEmptyValuesSplit(const std::vector<std::string>& arguments) {
  std::vector<std::string> result;
  bool options = true;
  for (const std::string& word : arguments) {
    if (word == "--") options = false;
    // Only a word that starts with "--", has more than three characters and whose single '=' is
    // its last character is split. "--to=" becomes "--to" and "", while "--=" and "--a=b=" stay
    // whole. After "--" nothing is split, so a file named "--x=" passes through unchanged.
    if (options && word.size() > 3 && word.starts_with("--") && word.back() == '=' &&
        word.find('=') == word.size() - 1) {
      result.push_back(word.substr(0, word.size() - 1));
      result.emplace_back();
    } else {
      result.push_back(word);
    }
  }
  return result;
}

}  // namespace

bool CommandLine::hasFlag(const std::string& flag) const {
  return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

const std::string* CommandLine::value(const std::string& option) const {
  const auto found = values.find(option);
  return found == values.end() ? nullptr : &found->second;
}

Invocation parseInvocation(const std::vector<std::string>& arguments) {
  CLI::App tool(kToolDescription, "nelvo");
  // Help shows COMMAND where CLI11 would say SUBCOMMAND.
  tool.get_formatter()->label("SUBCOMMAND", "COMMAND");
  tool.get_formatter()->column_width(24);
  // Every option added later inherits this policy, so a repeated option keeps its last value.
  tool.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  tool.set_version_flag("--version", "nelvo " NELVO_VERSION);
  // Exactly one command must be given; none, or a second one, is a parse error.
  tool.require_subcommand(1);

  CommandWords range(tool, "range",
                     "print the first and last wavenumber and the record count; on a catalogue\n"
                     "also a line of the molecules it holds: molecules: H2O CO2 O3 CO ...");
  range.positional("FILE", "a line list: reduced, or a 160- or 252-column catalogue");
  addFormOption(range);

  CommandWords lines(tool, "lines",
                     "print as CSV the lines a plot would draw: wavenumber,molecule,value\n"
                     "(with --quantity all: wavenumber,molecule,intensity,energy,air_half_width;\n"
                     "on a catalogue every field, isotopologue and quanta included)");
  lines.positional("FILE", "a line list: reduced, or a 160- or 252-column catalogue");
  addSelectionOptions(lines, {"intensities", "energies", "all"},
                      "intensities (cm/molecule, the default), energies (lower-level,\n"
                      "cm-1) or all (every field of the line)");
  lines.flag("--count", "print only the number of lines");

  CommandWords convert(tool, "convert",
                       "make a reduced line list of a full-width or 160-column text line list");
  convert.positional("SOURCE", "the text line list");
  convert.positional("OUTPUT", "the reduced line list to write (default: SOURCE.reduced)", false);
  convert.value("--form", "FORM", "the source's form: full (129 columns or more; also 252) or 160")
      ->check(CLI::IsMember({"full", "160", "252"}));

#ifdef NELVO_WITH_PLOT
  CommandWords plot(tool, "plot",
                    "render the viewer's chart of those lines into an image, without a display");
  plot.positional("FILE", "a line list: reduced, or a 160- or 252-column catalogue");
  addSelectionOptions(plot, {"intensities", "energies"},
                      "intensities (sticks, the default) or energies (points)");
  plot.value("--out", "IMAGE",
             "the image to write, in the format of its extension\n"
             "(.bmp: 32-bit BMP, .png, .jpg, ..., .pdf and .svg as vector drawings)")
      ->required();
  plot.value("--size", "WxH", "the chart's size in pixels (default: 696x441)");
  plot.value("--lower-edge", "EDGE",
             "where the intensity axis starts: fixed (1E-25 cm/molecule, the default)\n"
             "or weakest (the power of ten at or below the weakest plotted line)")
      ->check(CLI::IsMember({std::string(intensityAxisEdgeText(IntensityAxisEdge::Fixed)),
                             std::string(intensityAxisEdgeText(IntensityAxisEdge::Weakest))}));
#endif

  // Set only now: a command created after the footer was set would show it in its own help too.
  tool.footer(kToolFooter);  // after the commands, which would inherit it

  std::vector<CommandWords*> commands = {&range, &lines, &convert};
#ifdef NELVO_WITH_PLOT
  commands.push_back(&plot);
#endif
  // CLI11 would call an unknown first word a missing command.
  if (arguments.empty()) throw UsageError("no command given");
  // A first word starting with '-' is passed through, so "--help" and "--version" reach CLI11. Any
  // other first word must name a registered command.
  if (!arguments[0].starts_with("-") &&
      std::none_of(commands.begin(), commands.end(), [&](const CommandWords* command) {
        return command->command().get_name() == arguments[0];
      })) {
    throw UsageError("unknown command '" + arguments[0] + "'");
  }
  std::vector<std::string> words = withEmptyValuesSplit(arguments);
  // CLI11's vector overload of parse consumes words from the back, so reversing keeps the user's
  // order.
  std::reverse(words.begin(), words.end());  // CLI11 takes them from the back
  try {
    tool.parse(words);
  } catch (const CLI::CallForHelp&) {
    // A help request ends parsing and returns the help text in place of a command.
    return {"", {}, tool.help()};
  } catch (const CLI::CallForAllHelp&) {
    return {"", {}, tool.help("", CLI::AppFormatMode::All)};
  } catch (const CLI::CallForVersion& version) {
    // The version text gets a newline so that it prints as a line.
    return {"", {}, std::string(version.what()) + "\n"};
  } catch (const CLI::ParseError& error) {
    // Every other CLI11 parse error, such as an unknown option, a missing argument or a value
    // outside its choices, is turned into a UsageError carrying CLI11's message.
    throw UsageError(error.what());
  }

  // With require_subcommand(1) at most one command is parsed, so the first chosen one is the
  // answer.
  for (CommandWords* command : commands) {
    if (command->chosen()) return {command->command().get_name(), command->take(), ""};
  }
  throw UsageError("no command given");
}

}  // namespace nelvo::cli
