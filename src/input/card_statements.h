// The control cards of a data set as statements: read whole from a file or an option, checked, merged and written.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavri::input {

// One KEY=value statement, in upper case without blanks, as the search's
// card reader sees it.
struct CardStatement {
  std::string keyword;
  std::string value;
  int sourceLine = 0;  // line of the file where it starts; 0 for an option
};

struct CardStatements {
  std::vector<CardStatement> statements;  // in the order given
  bool endFound = false;                  // the cards ended with END*
  std::vector<int> longLines;             // lines of more than 80 columns, read whole
};

// Reads the cards from lines[first] on, as the search's reader reads them
// (blanks do not count, statements end at a comma and may run over lines,
// END* ends the cards) but with every line read whole. Throws InputError
// naming the line of the first statement the search would refuse: an
// unknown or repeated keyword, a statement without "=", a value that is no
// number of the card language, a statement too long for the reader; or the
// end of the file before END*.
CardStatements readCardStatements(const std::string& path, const std::vector<std::string>& lines,
                                  std::size_t first);

// The statements of an option such as --cards "MERIT=5, NIX=2". An empty
// vector with `error` set when one would be refused.
std::vector<CardStatement> cardStatementsOf(std::string_view text, std::string& error);

// Why the search's reader would refuse the statement, or nullopt.
std::optional<std::string> statementFault(const CardStatement& statement);

// The file's statements with every keyword that `overrides` sets replaced
// by the override (the reader refuses a keyword given twice), then the new
// ones in their order; a keyword set twice among the overrides takes the last.
std::vector<CardStatement> mergedStatements(const std::vector<CardStatement>& file,
                                            const std::vector<CardStatement>& overrides);

// The cards as text: statements separated by commas, lines of at most 80
// columns, then END* on a line of its own.
std::string cardText(const std::vector<CardStatement>& statements);

// The statement for a keyword, or nullptr.
const CardStatement* findStatement(const std::vector<CardStatement>& statements, std::string_view keyword);

}  // namespace kavri::input
