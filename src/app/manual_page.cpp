// The manual page kavri.1, made from the same help texts the program prints, so the two cannot drift.
#include "app/manual_page.h"

#include <sstream>
#include <vector>

#include "app/index_options.h"

namespace kavri::app {
namespace {

// Text as roff reads it: backslashes and minus signs escaped, and no line
// that starts with a control character.
std::string roffText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out.push_back(c);
    }
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// An option line of the help: two blanks, the option and its value, two or
// more blanks, the start of its description.
bool splitOption(const std::string& line, std::string& option, std::string& description) {
  if (line.rfind("  -", 0) != 0) return false;
  const std::size_t gap = line.find("  ", 2);
  option = trimmed(line.substr(0, gap));
  description = gap == std::string::npos ? std::string() : trimmed(line.substr(gap));
  return true;
}

// The help of `kavri index` from its second paragraph on: paragraphs, the
// headed option lists as sections, each option a tagged paragraph.
void writeIndexHelp(std::ostream& out) {
  const std::vector<std::string> lines = linesOf(indexUsage());
  bool inParagraph = false;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    std::string option, description;
    if (trimmed(line).empty()) {
      inParagraph = false;
    } else if (line.back() == ':' && line[0] != ' ') {
      out << ".SS " << roffText(line.substr(0, line.size() - 1)) << "\n";
    } else if (splitOption(line, option, description)) {
      out << ".TP\n.B " << roffText(option) << "\n";
      if (!description.empty()) out << roffText(description) << "\n";
    } else {
      if (!inParagraph && line[0] != ' ') out << ".PP\n";
      inParagraph = true;
      out << roffText(trimmed(line)) << "\n";
    }
  }
}

}  // namespace

std::string manualPage(const std::string& version) {
  std::ostringstream out;
  out << ".TH KAVRI 1 \"\" \"kavri " << roffText(version) << "\" \"User Commands\"\n"
      << ".SH NAME\nkavri \\- index X\\-ray powder diffraction patterns\n"
      << ".SH SYNOPSIS\n"
      << ".B kavri index\n.I FILE...\n[\\fIoptions\\fR]\n.br\n"
      << ".B kavri\n.I INPUT LONG CONDENSED\n.br\n"
      << ".B kavri\n.SH DESCRIPTION\n"
      << ".B kavri index\nreads peak lists, searches them for cells, ranks the candidates and names the best\n"
      << "one, as described below.\n"
      << ".PP\n.B kavri\n.I INPUT LONG CONDENSED\nruns the search alone on a data set in the card format\n"
      << "and writes its long and condensed listings; without arguments\n.B kavri\n"
      << "asks for the three file names.\n"
      << ".SH \"KAVRI INDEX\"\n";
  writeIndexHelp(out);
  out << ".SH FILES\nFor each input FILE, DIR/NAME.long, .short, .json, .svg and .html (and .cif with\n"
      << ".BR \"\\-\\-export cif\" );\nfor several files, DIR/summary.csv, summary.jsonl and summary.html.\n"
      << ".SH \"SEE ALSO\"\nThe README of the kavri sources, and the Python module\n.BR kavri .\n";
  return out.str();
}

}  // namespace kavri::app
