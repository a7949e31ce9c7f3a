// The control cards of a data set as statements, to be changed and written again by the front end.
#pragma once

#include <string>
#include <vector>

namespace kavri::input {

// KEY=value with the key in upper case and the blanks taken out, the value as written.
struct CardStatement {
  std::string key;
  std::string value;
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
// and the whole text as its key.
std::vector<CardStatement> cardStatementsOf(const std::vector<std::string>& cardLines);

// Card lines of at most 80 columns that hold the statements, then END*.
std::vector<std::string> cardLinesOf(const std::vector<CardStatement>& statements);

// The value of KEY, or nullptr.
const CardStatement* findStatement(const std::vector<CardStatement>& statements, const std::string& key);

// KEY=value: replaces the statement of that key, or adds one at the end.
void setStatement(std::vector<CardStatement>& statements, const std::string& key, const std::string& value);

}  // namespace kavri::input
