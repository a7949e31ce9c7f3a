// `kavri index` on what careless users and attackers hand it: wavelength comments, repeated and negative peaks,
// control characters in refused lines and names, file names that start with '-'.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/program_run.h"

namespace kavri::e2e {
namespace {

namespace fs = std::filesystem;

// Runs `kavri index` once per table row in a fresh folder and compares the exit status, the
// console text and, where a row names a cell, the first candidate in the result JSON. The input
// texts are built from the peaks of two bundled data sets by small writers, one per file format,
// so a row changes a single detail of an otherwise usable file. Line numbers in the expected
// messages follow from how many lines a writer puts before the first peak, so a changed writer
// needs its messages changed too. The checks share no state between rows.
constexpr int exitCompleted = 0;
// The status when an input file is not accepted. A batch ends with it as well when only some files
// are refused: the row with one indexed and one refused file expects 1, and still checks the
// result of the indexed one.
constexpr int exitRefused = 1;
// The status when the command line itself is wrong. The same mistake gives a different status by
// where it stands: an energy after --wave ends with 2, an energy in a file's comment with 1.
constexpr int exitUsage = 2;

struct Peak {
  // Kept as text, not numbers, so that digits reach the written files unchanged and no rounding or
  // reformatting can alter what the messages quote.
  std::string position, intensity;  // as written in the bundled data set
};

// The observed lines of a bundled data set (up to its blank line).
std::vector<Peak> peaksOf(const std::string& pattern) {
  // Takes the first two fields of each line and drops what follows them. The loop ends at the
  // first line of blanks or tabs only, or at the end of the text, so the cards after the blank
  // line are never taken for peaks.
  std::vector<Peak> peaks;
  std::istringstream in(readFile(dataPath("patterns/" + pattern + ".dat")));
  std::string line;
  std::getline(in, line);  // the title
  while (std::getline(in, line) && line.find_first_not_of(" \t") != std::string::npos) {
    std::istringstream fields(line);
    Peak p;
    fields >> p.position >> p.intensity;
    peaks.push_back(p);
  }
  return peaks;
}

// Works on its own copy and changes the first point only: "27.438" becomes "27,438", and a number
// without a point, such as "100", comes back as it was.
std::string withDecimalComma(std::string number) {
  if (const std::size_t point = number.find('.'); point != std::string::npos) number[point] = ',';
  return number;
}

// A plain list: the comments, a header, one peak per line.
std::string plainList(const std::string& comments, const std::vector<Peak>& peaks, bool decimalComma = false) {
  std::string text = comments + "2theta  I\n";
  for (const Peak& p : peaks) {
    // The comma goes into positions only; intensities stay as the data set writes them.
    text += "  " + (decimalComma ? withDecimalComma(p.position) : p.position) + "  " + p.intensity + "\n";
  }
  return text;
}

// A spreadsheet's CSV of a locale with decimal commas.
std::string semicolonTable(const std::string& comments, const std::vector<Peak>& peaks) {
  // Positions carry commas here without a switch, which is why the fields are parted by
  // semicolons.
  std::string text = comments + "2Theta;Intensity\n";
  for (const Peak& p : peaks) text += withDecimalComma(p.position) + ";" + p.intensity + "\n";
  return text;
}

// A GSAS-II .pkslst holding the peaks `times` times over, as a peak search
// run twice leaves them.
std::string savedPeaks(const std::vector<Peak>& peaks, int times = 1) {
  std::string text = "#GSAS-II PWDR peaks list file; do not add/delete items!\n";
  for (int i = 0; i < times; ++i) {
    for (const Peak& p : peaks) text += "[" + p.position + ", True, " + p.intensity + ", True, 9.07, False, 2.21, False]\n";
  }
  return text;
}

// A GSAS-II "Export Peak List" block with the given wavelength line.
std::string exportedPeakList(const std::string& wavelengthLine, const std::vector<Peak>& peaks) {
  std::string text = "#PWDR rutile.xye Bank 1 Peak List\n" + wavelengthLine + "\n" +
                     "#      pos        dsp        esd          int        esd        sig        esd        gam        esd"
                     "       FWHM\n";
  for (const Peak& p : peaks) {
    // Only the position and the intensity vary; the other columns are the same in every row.
    text += "   " + p.position + "    1.00000    0.00012     " + p.intensity +
            "     12.00    0.03012    0.00041    0.02210    0.00090    0.06011\n";
  }
  return text;
}

// The card-format data set with every observed line twice.
std::string cardsWithEveryLineTwice(const std::string& pattern) {
  std::istringstream in(readFile(dataPath("patterns/" + pattern + ".dat")));
  std::string text, line;
  std::getline(in, line);
  text += line + "\n";
  while (std::getline(in, line) && line.find_first_not_of(" \t") != std::string::npos) text += line + "\n" + line + "\n";
  // The loop above has consumed the blank line that ends the peaks, so it is put back here;
  // without it the cards copied below would follow the peaks directly.
  text += "\n";
  while (std::getline(in, line)) text += line + "\n";
  return text;
}

// The lattice symbol and then a, b and c in Å, in the order in which expectBestCell reads them.
const char* const rutileCell = "tP 4.5937 4.5937 2.9587";
const char* const siliconCell = "cF 5.43102 5.43102 5.43102";

struct InputFile {
  std::string name, text;
};

// Rows fill the fields by position, so a new field belongs at the end with a default value, or
// every row must change. A refusal can stop after `neverSays`, since the defaults switch off the
// checks of written files.
struct InputFault {
  const char* name;
  std::vector<InputFile> files;
  // Written as shell words: rows quote 'Mo Ka1' and make control characters in names with printf.
  std::string arguments;  // after "kavri index"
  int exitStatus;
  std::vector<std::string> says;       // each on the console
  std::vector<std::string> neverSays;  // none on the console
  // A path relative to the case's folder, looked at only when `bestCell` is not empty.
  std::string resultFile = "";         // NAME.json whose first candidate must be `bestCell`
  std::string bestCell = "";           // "tP a b c"
  std::vector<std::string> plainFiles = {};  // written files that must hold no control characters
};

// googletest finds this by the type of its argument, so it must stay in the namespace of
// InputFault. Without it a failure would print the bytes of the struct instead of the case's name.
void PrintTo(const InputFault& fault, std::ostream* out) { *out << fault.name; }

// googletest calls this while registering the tests, before any test body runs, so the bundled
// data sets are read even when a filter leaves these cases out.
std::vector<InputFault> inputFaults() {
  const std::vector<Peak> rutile = peaksOf("p04");
  const std::vector<Peak> silicon = peaksOf("p01");
  std::vector<Peak> rutileWithARepeat = rutile;
  rutileWithARepeat.insert(rutileWithARepeat.begin() + 2, {rutile[1].position, "40"});
  std::vector<Peak> rutileWithANegative = rutile;
  rutileWithANegative[3].intensity = "-18";
  // Two terminal sequences, one to clear the screen and one to set the window title. The console
  // must show each control byte as text such as \x1b, with the printable characters around it
  // unchanged.
  const std::string escapes = "\x1b[2J\x1b]0;owned\x07";
  const std::string cuNm = "# rutile\n# wavelength = 0.15405981 nm\n";
  // Expected texts are substrings, so they need enough context to be distinct: "wavelength 1 Å"
  // does not occur in "wavelength 1.5405981 Å", and so catches only a number cut off at its comma.
  // In the printf arguments \033 is the escape character and \055 is '-', written in octal so that
  // printf does not take its own format for an option.
  return {
      // A decimal comma in the wavelength is read as the peak lines read it, never as 1 Å.
      {"DecimalCommaWavelengthReadAsThePeaks",
       {{"peaks.txt", plainList("# rutile\n# wavelength = 1,5405981\n", rutile, true)}},
       "peaks.txt --out out", exitCompleted,
       {"wavelength 1.5405981 Å (CuKa1) from the comment on line 2"}, {"wavelength 1 Å"}, "out/peaks.json", rutileCell},
      {"DecimalCommaWavelengthUnderSemicolons",
       {{"peaks.csv", semicolonTable("# wavelength = 1,5405981\n", rutile)}},
       "peaks.csv --out out", exitCompleted, {"wavelength 1.5405981 Å (CuKa1) from the comment on line 1"},
       {"wavelength 1 Å"}, "out/peaks.json", rutileCell},
      {"DecimalCommaWavelengthAmongDecimalPointsRefused",
       {{"peaks.txt", plainList("# rutile\n# wavelength = 1,5406\n", rutile)}}, "peaks.txt", exitRefused,
       {"kavri index: peaks.txt:2: '1,5406' has a decimal comma, but the peak lines have decimal points: write 1.5406"},
       {"wavelength 1 Å"}},
      // A stated wavelength that cannot be used is refused at its line.
      {"WavelengthZeroRefused", {{"peaks.txt", plainList("#wavelength = 0\n", rutile)}}, "peaks.txt", exitRefused,
       {"kavri index: peaks.txt:1: '0' is no wavelength of X-ray or neutron diffraction: expected 0.05 to 20 Å"},
       {"no wavelength given"}},
      {"WavelengthNanRefused", {{"peaks.txt", plainList("# rutile\n#wavelength = nan\n", rutile)}}, "peaks.txt",
       exitRefused, {"kavri index: peaks.txt:2: 'nan' is no wavelength: expected a number in Å"},
       {"no wavelength given"}},
      {"WavelengthNegativeRefused", {{"peaks.txt", plainList("#wavelength = -1.5\n", rutile)}}, "peaks.txt",
       exitRefused, {"peaks.txt:1: '-1.5' is no wavelength of X-ray or neutron diffraction"}, {}},
      {"WavelengthWordRefused", {{"peaks.txt", plainList("# Wavelength: abc\n", rutile)}}, "peaks.txt", exitRefused,
       {"peaks.txt:1: 'abc' is no wavelength", "correct the comment, or give the wavelength with --wave"}, {}},
      {"WavelengthAsAnEnergyRefused", {{"peaks.txt", plainList("# lambda = 8.04 keV\n", rutile)}}, "peaks.txt",
       exitRefused, {"peaks.txt:1: '8.04 keV' is an energy, not a wavelength"}, {}},
      {"WavelengthAnElementsKAlpha1",
       {{"si.txt", plainList("# silicon\n# wavelength = Mo\n", silicon)}}, "si.txt --out out", exitCompleted,
       {"wavelength 0.7093171 Å (MoKa1) from the comment on line 2"}, {"no wavelength given"}, "out/si.json",
       siliconCell},
      {"WavelengthInNanometresConverted", {{"peaks.txt", plainList(cuNm, rutile)}}, "peaks.txt --out out",
       exitCompleted, {"wavelength 1.5405981 Å (CuKa1) from the comment on line 2 (0.15405981 nm)"}, {},
       "out/peaks.json", rutileCell},
      {"WavelengthInPicometresConverted",
       {{"peaks.txt", plainList("# wavelength (pm) = 154.05981\n", rutile)}}, "peaks.txt --out out", exitCompleted,
       {"wavelength 1.5405981 Å (CuKa1) from the comment on line 1 (154.05981 pm)"}, {}, "out/peaks.json",
       rutileCell},
      {"UnusableWavelengthOfAGsas2ExportRefusedNotItsName",
       {{"export.txt", exportedPeakList("#wavelength = abc", rutile)}}, "export.txt", exitRefused,
       {"kavri index: export.txt:2: 'abc' is no wavelength"}, {"no wavelength given"}},
      {"Gsas2ExportInNanometres",
       {{"export.txt", exportedPeakList("#wavelength =   0.15405981 nm", rutile)}}, "export.txt --out out",
       exitCompleted, {"wavelength 1.5405981 Å (CuKa1) from the comment on line 2 (0.15405981 nm)"}, {},
       "out/export.json", rutileCell},
      {"UnusableWavelengthNotedWhenWaveGivesIt",
       {{"peaks.txt", plainList("#wavelength = 0\n", rutile)}}, "peaks.txt --wave CuKa1 --out out", exitCompleted,
       {"note: the comment on line 1 states no usable wavelength ('0' is no wavelength"}, {}, "out/peaks.json",
       rutileCell},
      {"WaveTakesWhatTheCommentsTake", {{"si.txt", plainList("# silicon\n", silicon)}},
       "si.txt --wave 'Mo Ka1' --out out", exitCompleted, {"wavelength 0.7093171 Å (MoKa1)"}, {}, "out/si.json",
       siliconCell},
      {"WaveInNanometres", {{"peaks.txt", plainList("# rutile\n", rutile)}}, "peaks.txt --wave 0.15405981nm --out out",
       exitCompleted, {"wavelength 1.5405981 Å (CuKa1)"}, {}, "out/peaks.json", rutileCell},
      {"WaveRefusedAsTheCommentIs", {{"peaks.txt", plainList("", rutile)}}, "peaks.txt --wave 8keV", exitUsage,
       {"kavri index: --wave takes a wavelength in Å or a name: '8keV' is an energy, not a wavelength"}, {}},
      // Control characters of the input never reach the terminal.
      {"EscapesOfARefusedLineShownEscaped",
       {{"peaks.txt", "2theta I\n27.438 100\nnext " + escapes + " line\n"}}, "peaks.txt", exitRefused,
       {"peaks.txt:3: expected a peak line with a number first, found 'next \\x1b[2J\\x1b]0;owned\\x07 line'"}, {}},
      {"EscapesOfAnUnknownKeywordShownEscaped",
       {{"cards.dat", "T\n27.438 100\n\nCHOICE=3, \x1b[2JX=1,\nEND*\n"}}, "cards.dat", exitRefused,
       {"cards.dat:4: unknown keyword \\x1b[2JX"}, {}},
      {"EscapesOfAFileNameShownEscaped",
       {{"\x1b[2Jpeaks.txt", "27.4 100\n36.1 strong\n"}}, "\"$(printf '\\033[2Jpeaks.txt')\"", exitRefused,
       {"kavri index: \\x1b[2Jpeaks.txt:2: expected a number as the intensity"}, {}},
      {"EscapesOfABatchShownEscaped",
       {{"\x1b[2Ja.txt", "2theta I\n27.438 100\nnext " + escapes + " line\n"}, {"b.txt", plainList("", rutile)}},
       "\"$(printf '\\033[2Ja.txt')\" b.txt --out out", exitRefused,
       {"\\x1b[2Ja.txt: refused: \\x1b[2Ja.txt:3: expected a peak line with a number first, found 'next "
        "\\x1b[2J\\x1b]0;owned\\x07 line'",
        "2 files: 1 indexed, 1 refused"},
       {}, "out/b.json", rutileCell},
      {"EscapesOfANoteShownEscaped",
       {{"cards.dat", "T\n27.438 100\n" + escapes + "\n" + plainList("", rutile).substr(std::string("2theta  I\n").size()) + "\nCHOICE=3,\nEND*\n"}},
       "cards.dat --single-pass --out out", exitCompleted,
       {"note: line 3: '\\x1b[2J\\x1b]0;owned\\x07' does not start with a number: passed over"}, {}},
      {"EscapesOfATitleKeptOutOfTheSearchsFiles", {{"peaks.txt", plainList("# rutile " + escapes + "\n", rutile)}},
       "peaks.txt --out out", exitCompleted, {"Read peaks.txt"}, {}, "out/peaks.json", rutileCell,
       {"out/peaks.long", "out/peaks.short"}},
      {"EscapesOfAnOptionShownEscaped", {}, "\"$(printf '\\055\\055\\033]0;owned\\007')\"", exitUsage,
       {"unknown option --\\x1b]0;owned\\x07"}, {}},
      // "--" ends the options; a file named "-" is a file, not an option.
      {"FileNameWithADashIsNoOption", {{"-x.txt", plainList("", rutile)}}, "-x.txt", exitUsage,
       {"unknown option -x.txt (a file whose name starts with '-': put -- before it, or write ./-x.txt)"}, {}},
      {"DoubleDashEndsTheOptions", {{"-x.txt", plainList("", rutile)}}, "--out out -- -x.txt", exitCompleted,
       {"Read -x.txt: a plain peak list"}, {"unknown option"}, "out/-x.json", rutileCell},
      {"DoubleDashThenOptionLikeNames", {{"--help", plainList("", rutile)}}, "--out out -- --help", exitCompleted,
       {"Read --help: a plain peak list"}, {"Usage:"}, "out/--help.json", rutileCell},
      {"DotSlashNameStillWorks", {{"-x.txt", plainList("", rutile)}}, "./-x.txt --out out", exitCompleted,
       {"Read ./-x.txt"}, {"unknown option"}, "out/-x.json", rutileCell},
      {"DashAloneIsNoOptionButStandardInput", {}, "-", exitRefused,
       {"kavri index: stdin: nothing came on standard input"}, {"unknown option", "Usage:"}},
      // Repeated peaks are named and read once; negative intensities refused at their line.
      {"EveryPeakTwiceReadOnce", {{"twice.pkslst", savedPeaks(rutile, 2)}}, "twice.pkslst --out out", exitCompleted,
       {"note: 20 positions are listed more than once, each read as one line (the first listing kept): "
        "27.438 (lines 2 and 22), 36.08 (lines 3 and 23)",
        "and 12 more", "a GSAS-II peaks file, 20 lines"},
       {"not in order of rising angle"}, "out/twice.json", rutileCell},
      {"OnePeakTwiceWithTwoIntensities", {{"peaks.txt", plainList("# rutile\n", rutileWithARepeat)}},
       "peaks.txt --out out", exitCompleted,
       {"note: a position is listed more than once, each read as one line (the first listing kept): "
        "36.08 (lines 4 and 5, intensities 45 and 40)", "20 lines"},
       {}, "out/peaks.json", rutileCell},
      {"RepeatsOfTheCardsNamedAndSearchedAsWritten", {{"twice.dat", cardsWithEveryLineTwice("p04")}},
       "twice.dat --single-pass --out out", exitCompleted,
       {"note: 20 positions are listed more than once, 27.438 (lines 2 and 3)",
        "the cards are searched as written, each listing a line of its own"},
       {}},
      {"NegativeIntensityOfAPkslstRefused", {{"peaks.pkslst", savedPeaks(rutileWithANegative)}}, "peaks.pkslst",
       exitRefused, {"kavri index: peaks.pkslst:5: the intensity -18 is negative"}, {}},
      {"NegativeIntensityOfAPlainListRefused", {{"peaks.txt", plainList("", rutileWithANegative)}}, "peaks.txt",
       exitRefused, {"kavri index: peaks.txt:5: the intensity -18 is negative"}, {}},
  };
}

// "tP 4.5937 4.5937 2.9587" against the first candidate, to 0.002 Å.
void expectBestCell(const nlohmann::json& result, const std::string& expected) {
  std::istringstream fields(expected);
  std::string lattice;
  double a = 0, b = 0, c = 0;
  fields >> lattice >> a >> b >> c;
  // Guards the access to the first element below. A failure leaves this helper only, and the
  // calling test goes on.
  ASSERT_FALSE(result["candidates"].empty());
  // The right cell further down the list does not count: it must be ranked first.
  const nlohmann::json& best = result["candidates"][0];
  EXPECT_EQ(best["lattice"], lattice);
  const nlohmann::json& cell = best["cell"];
  // Axes are compared one by one, so the same lengths in another order fail where they differ. For
  // a = 4.5937 about 4.5917 to 4.5957 passes.
  EXPECT_NEAR(cell["a"].get<double>(), a, 0.002) << cell.dump();
  EXPECT_NEAR(cell["b"].get<double>(), b, 0.002) << cell.dump();
  EXPECT_NEAR(cell["c"].get<double>(), c, 0.002) << cell.dump();
}

// Bytes a terminal acts on: every control character but the line feed.
bool holdsControlCharacters(const std::string& text) {
  for (const char c : text) {
    // Where char is signed, the bytes of a UTF-8 letter such as Å are negative and would count as
    // below 0x20 without this cast. Tabs and carriage returns do count as control characters here.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && byte != '\n') || byte == 0x7f) return true;
  }
  return false;
}

// Empty because each case's data comes from GetParam(); the class only gives TEST_P a suite to
// attach the table to.
class IndexInputFault : public testing::TestWithParam<InputFault> {};

TEST_P(IndexInputFault, EndsWithWhatTheUserMustKnow) {
  const InputFault& fault = GetParam();
  const std::string folder = freshDirectory();
  // Binary mode keeps every byte as the row gives it. The stream is a temporary that closes at the
  // end of the statement, so each file is complete before the program starts.
  for (const InputFile& file : fault.files) std::ofstream(folder + "/" + file.name, std::ios::binary) << file.text;
  // Running inside the folder lets rows name files without a path, and the messages then begin
  // with just "peaks.txt:2:".
  const RawRun run = runRawIn(folder, "", "index " + fault.arguments, 300);
  // The checks on the console do not stop the test, so one run reports every text that is missing
  // or unwanted.
  EXPECT_EQ(run.exitStatus, fault.exitStatus) << run.console;
  for (const std::string& text : fault.says) EXPECT_NE(run.console.find(text), std::string::npos) << text << "\n" << run.console;
  for (const std::string& text : fault.neverSays) EXPECT_EQ(run.console.find(text), std::string::npos) << text << "\n" << run.console;
  // Holds for every row, not just those with control characters in their input.
  EXPECT_FALSE(holdsControlCharacters(run.console)) << run.console;
  if (!fault.bestCell.empty()) {
    const std::string json = folder + "/" + fault.resultFile;
    // Ends the case when the result is missing, before anything tries to parse it.
    ASSERT_TRUE(fs::exists(json)) << run.console;
    expectBestCell(nlohmann::json::parse(readFile(json)), fault.bestCell);
  }
  for (const std::string& file : fault.plainFiles) {
    const std::string text = readFile(folder + "/" + file);
    // An empty text holds no control characters and would pass the next check without proving
    // anything.
    EXPECT_FALSE(text.empty()) << file;
    EXPECT_FALSE(holdsControlCharacters(text)) << file;
  }
  // With an error code, a folder that cannot be removed does not throw and so does not fail a case
  // whose checks passed.
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

// The lambda makes the row's name the last part of the test's name, so names must be unique and
// consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, IndexInputFault, testing::ValuesIn(inputFaults()),
                         [](const testing::TestParamInfo<InputFault>& info) { return info.param.name; });

}  // namespace
}  // namespace kavri::e2e
