// The real tools the tests read our pictures and pages with: rsvg-convert renders SVG, xmllint parses XML.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kavri::testing {

// A fresh folder under the temporary directory, removed with its contents at the end of the scope.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kavri-document-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The path of a file in the folder, written with the text when one is given.
  std::string file(const std::string& name) const { return (std::filesystem::path(path_) / name).string(); }
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(file(name), std::ios::binary) << text;
    return file(name);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

struct ToolRun {
  int exitStatus = -1;
  std::string output;  // what it printed on both streams
};

inline std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs a tool found at configuration time (a "-NOTFOUND" path says it was
// not installed) with the given arguments.
inline ToolRun runTool(const std::string& program, const std::string& arguments) {
  if (program.empty() || program.find("NOTFOUND") != std::string::npos) {
    return {127, "the tool is not installed: tools/install-packages.sh installs librsvg2-bin and libxml2-utils"};
  }
  ScratchFolder scratch;
  const std::string output = scratch.file("output.txt");
  const std::string command = shellQuoted(program) + " " + arguments + " > " + shellQuoted(output) + " 2>&1";
  const int status = std::system(command.c_str());
  ToolRun run;
  run.exitStatus = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(output, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  run.output = text.str();
  return run;
}

// xmllint's verdict on a file as XML: exit 0 when it is well-formed.
inline ToolRun parseAsXml(const std::string& file) { return runTool(KAVRI_XMLLINT, "--noout " + shellQuoted(file)); }

// The value of an XPath expression over the file (a count, a string), as
// xmllint prints it, without the line end.
inline std::string xpathValue(const std::string& file, const std::string& expression) {
  ToolRun run = runTool(KAVRI_XMLLINT, "--xpath " + shellQuoted(expression) + " " + shellQuoted(file));
  while (!run.output.empty() && (run.output.back() == '\n' || run.output.back() == '\r')) run.output.pop_back();
  return run.output;
}

// Renders an SVG file to a PNG file with librsvg.
inline ToolRun renderSvg(const std::string& svgFile, const std::string& pngFile) {
  return runTool(KAVRI_RSVG_CONVERT, shellQuoted(svgFile) + " -o " + shellQuoted(pngFile));
}

}  // namespace kavri::testing
