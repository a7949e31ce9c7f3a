// The card format: a title line, the observed lines, and control cards ending with END*.
#pragma once

#include <string>
#include <vector>

#include "input/core_reading.h"
#include "input/peak_list.h"
#include "input/peaks_as_read.h"

namespace kavri::input {

// Whether the lines look like a data set in the card format: an END* card
// (on a line that is no comment of a peak list).
bool looksLikeCardDataSet(const std::vector<std::string>& lines);

// The title, the observed lines and the control cards, read by the rules of
// the card format's own reader (80 columns for the title and the observed
// lines, a tab reads as a blank, the list ends at a blank line or at a
// position of zero or less, a line whose first field is not a number is
// passed over) but in double precision, with the intensity read whole and
// the cards read whole whatever their length. Throws InputError at the
// first card the search would refuse, naming its line; control cards among
// the observed lines are refused too.
PeaksAsRead readCardPeaks(const std::string& path, const std::vector<std::string>& lines);

// The same through the steps every format shares, without options: the
// unit and wavelength are CHOICE and WAVE, and dataSetText is the file
// itself unless it had to be written anew (a card line longer than 80
// columns, lines out of order, intensities too large for the search's field).
PeakList readCardDataSet(const std::string& path, const std::vector<std::string>& lines);

}  // namespace kavri::input
