// The control cards of a data set as statements: read whole and checked, changed, merged and written within 80 columns.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavri::input {

// KEY=value with the key in upper case and the blanks taken out, as the
// search's card reader collects it.
struct CardStatement {
  std::string key;
  std::string value;
  int sourceLine = 0;  // the line of the file where it starts; 0 when it comes from elsewhere
};

// A card-format data set in its three parts: the title line, the lines of
// the observed-line list (its closing blank or zero line included, when
// there is one) and the card lines.
struct DataSetParts {
  std::string title;
  std::vector<std::string> observedLines;
  std::vector<std::string> cardLines;
};

DataSetParts splitDataSet(const std::string& dataSetText);
std::string joinDataSet(const DataSetParts& parts);

// The statements of the card lines up to END*, whole lines read (not only
// their first 80 columns); a statement without "=" keeps an empty value
// and the whole text as its key. For cards the reader has accepted.
std::vector<CardStatement> cardStatementsOf(const std::vector<std::string>& cardLines);

// Card lines of at most 80 columns that hold the statements, then END*.
std::vector<std::string> cardLinesOf(const std::vector<CardStatement>& statements);

// The first statement of KEY, or nullptr.
const CardStatement* findStatement(const std::vector<CardStatement>& statements, const std::string& key);

// KEY=value: replaces the statement of that key, or adds one at the end.
void setStatement(std::vector<CardStatement>& statements, const std::string& key, const std::string& value);

struct CheckedCards {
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
CheckedCards readCheckedCards(const std::string& path, const std::vector<std::string>& lines, std::size_t first);

// The statements of an option such as --cards "MERIT=5, NIX=2". An empty
// vector with `error` set when one would be refused.
std::vector<CardStatement> optionCardStatements(std::string_view text, std::string& error);

// Why the search's reader would refuse the statement, or nullopt.
std::optional<std::string> statementFault(const CardStatement& statement);

// The file's statements with every key that `overrides` sets replaced by
// the override (the reader refuses a keyword given twice), then the new
// ones in their order; a key set twice among the overrides takes the last.
std::vector<CardStatement> mergedStatements(const std::vector<CardStatement>& file,
                                            const std::vector<CardStatement>& overrides);

}  // namespace kavri::input
