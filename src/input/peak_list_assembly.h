// The steps every peak-list format shares: unit, wavelength, zero, order, and the data set the search reads.
#pragma once

#include <string>

#include "input/peak_list.h"
#include "input/peaks_as_read.h"
#include "input/read_options.h"

namespace kavri::input {

// Makes the peak list of what a reader took from `path`:
// 0. a negative intensity is refused at its line (not in the card format,
//    whose intensities are the search's business);
// 1. the unit: --unit, else the file's (header, CHOICE, format), else
//    guessed from the values (the guess is noted);
// 2. the wavelength: --wave, else the file's, else CuKa1 (the cards'
//    default); a wavelength the file states but that cannot be used is
//    refused at its line, or noted when --wave gives one;
// 3. Q is turned into d; --zero is taken off angles;
// 4. every position must give a line (sin²θ at most 1), else InputError at its line;
// 5. a position listed more than once is read once (named in a note; the
//    card format keeps its lines as written), the lines are sorted by rising
//    angle (noted when they were not), at most the search's 100 kept;
// 6. dataSetText is the card file itself when nothing changed, else written
//    from the peaks with CHOICE, WAVE and the option cards replacing the
//    file's own; the search's reader must accept it (else InputError with
//    its reason), and `settings` are what it took.
// The notes show the control characters of what they quote escaped.
PeakList assemblePeakList(const std::string& path, PeaksAsRead read, const ReadOptions& options);

}  // namespace kavri::input
