// The card format: a title line, the observed lines, and control cards ending with END*.
#pragma once

#include <string>
#include <vector>

#include "input/peak_list.h"

namespace kavri::input {

// Whether the lines look like a data set in the card format: an END* card
// after the observed lines.
bool looksLikeCardDataSet(const std::vector<std::string>& lines);

// The title and the observed lines, read by the rules of the card format's
// own reader (80 columns, a tab reads as a blank, the list ends at a blank
// line or at a position of zero or less, a line whose first field is not a
// number is passed over) but in double precision and with the intensity
// read whole. The unit and wavelength are the CHOICE and WAVE that the
// core's reader takes from the cards; a data set it refuses throws
// InputError with the reader's reason. dataSetText is the file itself.
PeakList readCardDataSet(const std::string& path, const std::vector<std::string>& lines);

// A real setting of the cards as it was written: the shortest decimal that
// gives the reader's float back (1.5405981, not 1.54059815...).
double asWrittenOnTheCard(float value);

}  // namespace kavri::input
