// `kavri index` as a library call: the same reading, search, verdict and JSON, for programs that embed kavri.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kavri::api {

// A command line the call cannot take (an unknown option, a bad value): the
// message `kavri index` prints for it, without the program's name.
class UsageError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// What `kavri index` prints and writes for one input.
struct IndexCallResult {
  std::string json;     // NAME.json, byte for byte
  std::string svg;      // NAME.svg
  std::string console;  // the "Read ..." line, its notes, the ranked table and the best cell
  std::string outputDirectory;  // where the files are, empty when none were kept
};

// `options` are those of `kavri index` without input files ("--wave", "MoKa1",
// "--vol", "900", ...). With `outputDirectory` the result files are written
// there as `kavri index --out DIR` writes them; without, they are written to a
// private temporary folder that is removed before the call returns, and the
// JSON's "files" are null. Throws UsageError for the options and
// input::InputError (its message names the file, the line and the reason)
// for the data. Safe to call from several threads at once.
IndexCallResult indexFile(const std::string& path, const std::vector<std::string>& options,
                          const std::optional<std::string>& outputDirectory);

// The same for peaks given as text lines of a plain peak list ("27.445 100"),
// read as if from a file called `name` (its NAME for the result files).
IndexCallResult indexLines(const std::string& name, const std::vector<std::string>& lines,
                           const std::vector<std::string>& options,
                           const std::optional<std::string>& outputDirectory);

// The peaks of a file as `kavri index` reads them, before any search: format,
// unit, wavelength, title, the peaks with their lines, and the notes, as JSON.
std::string readFileAsJson(const std::string& path, const std::vector<std::string>& options);

}  // namespace kavri::api
