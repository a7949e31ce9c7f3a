// The command line of `kavri index`.
#include "app/index_options.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "input/field_text.h"
#include "input/shown_text.h"
#include "input/wavelengths.h"

namespace kavri::app {
namespace {

// A known zero error is a few hundredths of a degree; beyond this it is a
// wrong sign or unit, not a zero.
constexpr double largestZero = 5.0;
// The upper limit of both --jobs and --threads. The message of --jobs spells out 256, so the two
// must change together.
constexpr int mostJobs = 256;

// Empty for text that is not a number, for a fraction and for a value outside the range, whose
// ends are both allowed: with 1 to 256, "256" gives 256, while "2.5" fails because its floor is 2.
// The range is tested while the value is still a double, so the cast to int cannot overflow. A NaN
// fails too, being unequal to itself.
std::optional<int> wholeNumber(const std::string& text, int lowest, int highest) {
  const std::optional<double> value = input::numberInField(text);
  if (!value || *value != std::floor(*value) || *value < lowest || *value > highest) return std::nullopt;
  return static_cast<int>(*value);
}

// Only a to z are changed, by arithmetic that does not depend on the locale; other bytes pass as
// they are. "1e3 " becomes "1E3".
std::string upperCaseWithoutBlanks(const std::string& text) {
  std::string result;
  for (char c : text) {
    if (c == ' ' || c == '\t') continue;
    result.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  }
  return result;
}

// --vol, --cem, --merit and --nix: one card each.
std::string addSetting(IndexOptions& o, const std::string& option, const char* keyword, const std::string& value,
                       bool whole) {
  // The card gets the cleaned text, while the number tests and their messages use the value as it
  // was typed.
  input::CardStatement statement{keyword, upperCaseWithoutBlanks(value)};
  // The range of a million either way only has to fit an int; whether the number suits its keyword
  // is left to statementFault.
  if (whole && !wholeNumber(value, -1000000, 1000000)) return option + " takes a whole number, not '" + value + "'";
  if (!whole && !input::numberInField(value)) return option + " takes a number, not '" + value + "'";
  // The statement is stored only after this last test, so a refused setting leaves the list of
  // cards as it was.
  if (const std::optional<std::string> fault = input::statementFault(statement)) return option + ": " + *fault;
  o.reading.cards.push_back(statement);
  return {};
}

// All or nothing: every statement is looked at before the first is added, so one refused keyword
// keeps the sound ones beside it out as well.
std::string addCards(IndexOptions& o, const std::string& text) {
  std::string error;
  const std::vector<input::CardStatement> statements = input::optionCardStatements(text, error);
  if (!error.empty()) return "--cards: " + error;
  for (const input::CardStatement& s : statements) {
    // The unit and the wavelength have fields of their own in the reading options, filled by
    // --unit and --wave. A card for either would be a second source for the same setting.
    if (s.key == "CHOICE") return "--cards: give the unit with --unit, not CHOICE";
    if (s.key == "WAVE") return "--cards: give the wavelength with --wave, not WAVE";
  }
  // Appending keeps the order of the command line among these cards and those of --vol, --cem,
  // --merit and --nix.
  o.reading.cards.insert(o.reading.cards.end(), statements.begin(), statements.end());
  return {};
}

// Each option that takes a value, and what it does with it; the text
// returned is the error, empty when the value is sound.
using ValueOption = std::function<std::string(IndexOptions&, const std::string&)>;

// The table is built on the first call. C++ lets one thread build a local static while others
// wait, which library calls from several threads rely on, and afterwards it is only read.
const std::map<std::string, ValueOption>& valueOptions() {
  static const std::map<std::string, ValueOption> options = {
      {"--out", [](IndexOptions& o, const std::string& v) { o.outputDirectory = v; return std::string(); }},
      {"--unit",
       [](IndexOptions& o, const std::string& v) {
         // The field is written even when the name is unknown and the result empty. That holds for
         // several entries of this table: the returned error ends the parsing, and the callers do
         // not search with options that came with an error.
         o.reading.unit = input::givenUnitNamed(v);
         return o.reading.unit ? std::string() : "--unit takes 2theta, theta, d, q, 1/d2 or sin2theta, not '" + v + "'";
       }},
      {"--wave",
       [](IndexOptions& o, const std::string& v) {
         // The same reading as a file's "# wavelength = ..."; on the command
         // line a decimal comma can only be one.
         const input::WavelengthReading reading = input::readWavelength(v, true);
         // The wavelength is empty when the text could not be read, and the fault then gives the
         // reason for the message.
         o.reading.wavelength = reading.angstrom;
         return reading.angstrom ? std::string() : "--wave takes a wavelength in Å or a name: " + reading.fault;
       }},
      {"--zero",
       [](IndexOptions& o, const std::string& v) {
         // The sign is kept and both limits are allowed: -0.03 and 5 pass, 5.1 is refused. The
         // message repeats the limit of 5, so it has to follow largestZero.
         o.reading.zero = input::numberInField(v);
         if (o.reading.zero && std::fabs(*o.reading.zero) <= largestZero) return std::string();
         return "--zero takes degrees 2θ, at most 5 either way, not '" + v + "'";
       }},
      {"--block",
       [](IndexOptions& o, const std::string& v) {
         const std::optional<int> n = wholeNumber(v, 1, 100000);
         o.reading.block = n.value_or(0);
         return n ? std::string() : "--block takes the number of a peak list, from 1, not '" + v + "'";
       }},
      {"--jobs",
       [](IndexOptions& o, const std::string& v) {
         // This is an upper bound on the files at a time. A batch starts no more workers than it
         // has files, so --jobs 8 with 3 files runs 3.
         const std::optional<int> n = wholeNumber(v, 1, mostJobs);
         o.jobs = n.value_or(1);
         return n ? std::string() : "--jobs takes a number of files at a time, 1 to 256, not '" + v + "'";
       }},
      {"--threads",
       [](IndexOptions& o, const std::string& v) {
         // The lowest value is 1 because 0 stands for "not given": perFileOptions then shares out
         // the cores. With 16 cores, --jobs 4 and 10 files, each file gets 16 / 4 = 4 threads.
         const std::optional<int> n = wholeNumber(v, 1, mostJobs);
         o.threads = n.value_or(0);
         return n ? std::string() : "--threads takes a whole number of 1 or more, not '" + v + "'";
       }},
      {"--space-groups",
       [](IndexOptions& o, const std::string& v) {
         // Only the form of the rank can be tested here. How many candidates there are is known
         // after the search, so a rank beyond them passes this point.
         const std::optional<int> n = wholeNumber(v, 1, 100000);
         o.spaceGroupCandidate = n.value_or(1);
         return n ? std::string() : "--space-groups takes the rank of a candidate, from 1, not '" + v + "'";
        }},
      {"--export",
       [](IndexOptions& o, const std::string& v) {
         // Just these two spellings are taken; "Cif" is refused.
         o.exportCif = v == "cif" || v == "CIF";
         return o.exportCif ? std::string() : "--export takes cif, not '" + v + "'";
       }},
      {"--cell",
       [](IndexOptions& o, const std::string& v) {
         // Sets the rank alone and leaves exportCif as it is, so the option does not ask for a CIF
         // file by itself.
         const std::optional<int> n = wholeNumber(v, 1, 100000);
         o.exportCandidate = n.value_or(1);
         return n ? std::string() : "--cell takes the rank of a candidate, from 1, not '" + v + "'";
       }},
      {"--name",
       [](IndexOptions& o, const std::string& v) {
         o.resultName = v;
         // The name becomes part of file names inside the output folder. A slash could lead to
         // another folder, and "." and ".." are folders themselves.
         const bool sound = !v.empty() && v != "." && v != ".." && v.find('/') == std::string::npos;
         return sound ? std::string() : "--name takes a file name without a folder, not '" + v + "'";
       }},
      {"--vol", [](IndexOptions& o, const std::string& v) { return addSetting(o, "--vol", "VOL", v, false); }},
      {"--cem", [](IndexOptions& o, const std::string& v) { return addSetting(o, "--cem", "CEM", v, false); }},
      {"--merit", [](IndexOptions& o, const std::string& v) { return addSetting(o, "--merit", "MERIT", v, true); }},
      {"--nix", [](IndexOptions& o, const std::string& v) { return addSetting(o, "--nix", "NIX", v, true); }},
      {"--cards", [](IndexOptions& o, const std::string& v) { return addCards(o, v); }},
  };
  return options;
}

// Only the exact short forms are replaced, so "-o=results" stays as it is and ends as an unknown
// option. Messages then speak of the long name: "-o" as the last argument gives "--out needs a
// value".
std::string longName(const std::string& argument) {
  if (argument == "-o") return "--out";
  if (argument == "-j") return "--threads";
  return argument;
}

}  // namespace

// Goes through the arguments once, then makes the checks that need the whole command line. Faults
// come back as text in parsed.error, and the first one found in the loop ends it. An option given
// twice keeps its later value, except that cards add up.
ParsedOptions parseIndexOptions(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  IndexOptions& o = parsed.options;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size() && parsed.error.empty(); ++i) {
    // After "--" every argument is a file, "-x.txt" and "--help" too.
    if (optionsEnded) {
      o.inputs.push_back(arguments[i]);
      continue;
    }
    if (arguments[i] == "--") {
      optionsEnded = true;
      continue;
    }
    std::string name = longName(arguments[i]);
    std::optional<std::string> attached;
    // Split at the first "=" and only after two dashes: "--cards=VOL=900" gives "--cards" and
    // "VOL=900", while a file called "a=1.txt" stays whole.
    if (const std::size_t equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
      attached = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    if (const auto option = valueOptions().find(name); option != valueOptions().end()) {
      // An empty attached value, as in "--name=", counts as given and goes to the option's own
      // test. Only an option that ends the command line without a value stops here.
      if (!attached && i + 1 == arguments.size()) {
        parsed.error = name + " needs a value";
      } else {
        // The increment takes the next argument and also keeps the loop from reading it again; the
        // test above has made sure that it exists. It is taken whatever it starts with, so "--zero
        // -0.05" and "--vol -900" work.
        parsed.error = option->second(o, attached ? *attached : arguments[++i]);
      }
    } else if (name == "--help" || name == "-h") {
      // The loop goes on after this, so a later argument can still set an error. runIndexCommand
      // looks at help first and prints the usage all the same, while optionsFrom reports the error
      // first.
      o.help = true;
    } else if (name == "--no-zero") {
      o.refineZero = false;
    } else if (name == "--no-space-groups") {
      o.spaceGroups = false;
    } else if (name == "--keep-ka2") {
      o.keepKAlpha2 = true;
    } else if (name == "--show-search") {
      o.showSearch = true;
    } else if (name == "--as-batch") {
      o.asBatch = true;
    } else if (name == "--single-pass") {
      o.singlePass = true;
    } else if (name == "--scan") {
      // The field holds one kind, so a later --peaks would silently replace this one. The pair is
      // therefore refused after the loop.
      o.kind = InputKind::scan;
    } else if (name == "--peaks") {
      o.kind = InputKind::peakList;
    } else if (name == "--no-ka2") {
      o.noAlpha2 = true;
    } else if (name == "--require-cell") {
      // Stands after all known names, so that whatever still starts with a dash is unknown. The
      // length test lets a lone "-" through to the inputs.
      o.requireCell = true;
    } else if (name.size() > 1 && name[0] == '-') {
      // Quotes the argument as it was typed, with an attached value if it had one. The hint about
      // file names is added for a single dash only.
      parsed.error = "unknown option " + arguments[i];
      if (name[1] != '-') {
        parsed.error += " (a file whose name starts with '-': put -- before it, or write ./" + arguments[i] + ")";
      }
    } else {  // "-" alone is a file name too
      o.inputs.push_back(arguments[i]);
    }
  }
  // The error may quote an argument, a file name from a glob among them.
  parsed.error = input::shownText(parsed.error);
  // Help needs no input file, so it returns before the check for one. An error from the loop
  // returns here as well, so the checks below cannot replace it.
  if (!parsed.error.empty() || o.help) return parsed;
  // From here on a failed check overwrites the message of an earlier one, so the last that applies
  // is reported: two files with both --show-search and --name give the message about --name. These
  // texts quote no argument, which is why they can follow the call of shownText.
  if (o.inputs.empty()) parsed.error = "no input file given";
  if (o.showSearch && o.inputs.size() > 1) parsed.error = "--show-search shows one search: give one input file";
  const auto given = [&](const char* option) { return std::find(arguments.begin(), arguments.end(), option) != arguments.end(); };
  if (given("--scan") && given("--peaks")) parsed.error = "--scan and --peaks exclude each other";
  if (o.resultName && o.inputs.size() > 1) parsed.error = "--name names the results of one input: give one input file";
  // The lone dash means standard input wherever it stands, even after "--", so a file of that name
  // has to be written "./-".
  const bool readsStandardInput =
      std::find(o.inputs.begin(), o.inputs.end(), standardInputArgument) != o.inputs.end();
  // runIndexCommand reads standard input only on its path for a single input; a batch hands each
  // of its inputs to readInputFile.
  if (readsStandardInput && o.inputs.size() > 1) {
    parsed.error = "- (standard input) is read alone: give it as the only input, or write ./- for a file named -";
  }
  return parsed;
}

// runIndexCommand prints this text for --help. It repeats by hand what is set elsewhere, so a new
// option or a changed limit has to be entered here too. The exit statuses 0 to 3 are the constants
// of index_command.cpp, and 130 and 143 are its 128 plus the signal's number, 2 for SIGINT and 15
// for SIGTERM.
std::string indexUsage() {
  return "Usage: kavri index FILE... [--out DIR] [options] [-- FILE...]\n"
         "\n"
         "Indexes each peak list or scan FILE, ranks the cells the search accepts and\n"
         "names the best one. FILE is a plain list (position first, then intensity; a\n"
         "header row of column names and # comments are allowed), a CSV table with a\n"
         "header row, a GSAS-II peak list (Export Peak List, or a .pkslst file), a\n"
         "data set in the card format (title, observed lines, cards ending with END*),\n"
         "a peak table as HighScore or Jade export it, or a measured scan (.xy, .xye,\n"
         ".raw, .xrdml, .brml, .ras, .rasx, .uxd, .udf, GSAS .gsa/.fxye/.XRA, ...), whose\n"
         "peaks are found first (Kα1 positions and areas, written to DIR/NAME.peaks.csv;\n"
         "`kavri peaks SCAN` writes that list alone).\n"
         "Writes DIR/NAME.long and DIR/NAME.short (the long and condensed output of\n"
         "the search on the data as given), DIR/NAME.json (the ranked candidates),\n"
         "DIR/NAME.svg (the observed against the calculated lines of the best\n"
         "candidates) and DIR/NAME.html (a page with all of it), NAME being FILE's\n"
         "name without its extension; with several files also DIR/summary.csv,\n"
         "DIR/summary.jsonl and DIR/summary.html, one row per file. FILE - reads\n"
         "standard input (cat peaks.txt | kavri index - --out DIR), NAME then\n"
         "being stdin unless --name gives another, DIR the current folder unless\n"
         "--out gives another; a terminal as standard input is refused.\n"
         "\n"
         "Unless the verdict is settled by then, further searches follow: on the\n"
         "lines corrected by trial zero shifts (up to +-0.25 deg 2theta), with one\n"
         "unindexed test line more allowed (NIX+1), and with suspected impurity lines\n"
         "left out; every solution of every search is ranked together.\n"
         "\n"
         "Settings for measured data, where the cards do not set them:\n"
         "  D1, D2, SSQTL    the card defaults 0.0002, 0.0004, 0.05 scaled by\n"
         "                   (WAVE / 1.5406)^2 (sin2theta tolerances scale with\n"
         "                   lambda^2)\n"
         "  THS=5            tetragonal and hexagonal base lines up to h+k+l = 5\n"
         "  MK3=3 MK4=3 MS3=4 MS4=5   wider monoclinic base lines\n"
         "and in the search: relative symmetry, duplicate and monoclinic cross-term\n"
         "tests, a candidate spoiled by a symmetry restart judged again, and the\n"
         "tetragonal and hexagonal tests kept when the data set is read again.\n"
         "\n"
         "Reading:\n"
         "  --unit U         unit of the positions: 2theta, theta, d, q (2pi/d, 1/A),\n"
         "                   1/d2 or sin2theta (default: the header's or the card's,\n"
         "                   else 2theta for rising values of 3 to 160 and d for\n"
         "                   falling values of 0.5 to 50)\n"
         "  --wave W         wavelength in A (or nm, pm: 0.15406nm) or a name: CuKa1\n"
         "                   (1.5405981, the default), CuKa (1.5418), MoKa1, CoKa1,\n"
         "                   FeKa1, CrKa1, AgKa1, or Cu, Mo, ... for their Ka1; beats\n"
         "                   the file's '# wavelength = ...'\n"
         "  --zero Z         a known zero error of the 2theta scale in degrees (observed\n"
         "                   = true + Z), taken off the positions before the search\n"
         "  --block N        the N-th peak list of a GSAS-II export (default: the first)\n"
         "  --scan, --peaks  take FILE as a scan or as a peak list (default: told by its\n"
         "                   content, a scan being many points on a regular step)\n"
         "  --no-ka2         the scan has no Kα2 (monochromated beam, Kα2 stripped); by\n"
         "                   default a tube's Kα1 wavelength brings its Kα2 doublet\n"
         "\n"
         "Search settings (they beat the same cards in the file):\n"
         "  --vol V          largest cell volume, A^3 (VOL; negative: KAVRI90 mode)\n"
         "  --cem C          largest cell edge, A (CEM)\n"
         "  --merit M        figure of merit M(20) a cell must reach (MERIT)\n"
         "  --nix N          unindexed test lines a cell may have (NIX)\n"
         "  --cards \"K=V, K=V\"  any keywords of the card language\n"
         "\n"
         "Output and runs:\n"
         "  -o, --out DIR    folder for the output files (default: each FILE's folder;\n"
         "                   created if missing)\n"
         "  --name NAME      name the result files NAME.long, ... instead (one FILE)\n"
         "  --jobs N         index N files at a time (default 1)\n"
         "  -j, --threads N  searches run side by side for each file (default: one per\n"
         "                   core, shared among the --jobs files)\n"
         "  --as-batch       the search alone, exactly as `kavri INPUT LONG CONDENSED`\n"
         "                   runs it: the cards' own defaults, no further searches\n"
         "  --single-pass    only the search on the data as given (with the settings\n"
         "                   above), no zero corrections or impurity passes\n"
         "  --no-zero        do not refine a zero point of the 2theta scale (it is\n"
         "                   refined by default for angles, and for d-spacings of\n"
         "                   a stated wavelength), nor a sample displacement\n"
         "  --space-groups N  show the space-group classes of candidate N on the\n"
         "                   console and the page (default: the best; NAME.json has\n"
         "                   them for every candidate)\n"
         "  --no-space-groups  no space-group classes at all\n"
         "  --keep-ka2       keep lines at the Kalpha2 position of a stronger line\n"
         "                   (with a Cu, Co, Fe, Cr, Mo or Ag Kalpha1 wavelength they\n"
         "                   are taken as its companions and left out)\n"
         "  --show-search    show the progress lines of the first search (one FILE)\n"
         "  --export cif     also write DIR/NAME.cif: the best cell with its e.s.d.s, the\n"
         "                   lattice, the zero, the figures of merit and the indexed\n"
         "                   lines, for Rietveld and structure-solution programs\n"
         "  --cell N         export the N-th candidate instead of the best\n"
         "  --require-cell   exit with status 3 when a run completes without a\n"
         "                   convincing cell (below)\n"
         "  -h, --help       this text\n"
         "  --               the arguments after it are files, even those that start\n"
         "                   with '-'\n"
         "\n"
         "Exit status: 0 when every run completed (with or without a candidate), 1 when\n"
         "a file is refused or a file cannot be written, 2 for a wrong command line,\n"
         "130 or 143 after SIGINT or SIGTERM (the results found so far are written);\n"
         "with --require-cell, 3 instead of 0 when a run completed without a\n"
         "convincing cell: its verdict is doubtful or none, or too few lines were\n"
         "given (the verdict word certain, probable or ambiguous is a cell found).\n"
         "Without it a script reads verdict.word in NAME.json, or the status column\n"
         "(indexed or not) of summary.csv.\n";
}

}  // namespace kavri::app
