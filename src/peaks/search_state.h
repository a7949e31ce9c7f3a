// The state of one peak search (its scan, background and peaks) and the steps over its groups of overlapping peaks.
#pragma once

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "peaks/group_fit.h"
#include "peaks/peak_search.h"
#include "peaks/profile.h"

namespace kavri::peaks {

// One peak as the search carries it from candidate to result.
struct SearchPeak {
  ProfileLine line;
  double positionEsd = 0, areaEsd = 0, fwhmEsd = 0;
  double freeFwhm = 0, freeFwhmEsd = 0;  // the width of the first round, before the width curve
  bool converged = false, fromSplit = false;
  bool widerThanCurve = false;  // a single line much wider than its neighbours: probably two
  double reducedChiSquare = 0, relativeMisfit = 0;
  double significance() const { return areaEsd > 0 ? line.area / areaEsd : INFINITY; }
};

// One group's fit over its point range (its background correction goes into the curves).
struct GroupRecord {
  long first, last;
  GroupFit fit;
};

// Everything one search works on; nothing outside it changes.
struct Search {
  const std::vector<double>& x;
  const std::vector<double>& y;
  std::vector<double> sigma, background;
  Doublet doublet;
  double typicalWidth = 0, typicalWidthTwoTheta = 0;
  const PeakSearchOptions& options;
  std::vector<std::string>& notes;
};

struct PruneCounts {
  int insignificant = 0, merged = 0, companions = 0;
};

double medianStep(const std::vector<double>& x);
// Before any fit: the typical width, growing with 1/cos θ (a crude size broadening), at most five-fold.
double widthGuess(const Search& search, double twoTheta);
double doubletSplitting(const Doublet& doublet, double twoTheta);
long indexAtOrAfter(const std::vector<double>& x, double value);

// Peaks (sorted by position) whose extents, Kα2 included, overlap form one group, of at most
// six peaks (longer chains are cut where neighbours are farthest apart).
std::vector<std::vector<int>> groupsOf(const std::vector<SearchPeak>& peaks, const Doublet& doublet);
// The points a group is fitted over: five widths beyond its first and last line (Kα2 included).
std::pair<long, long> regionOf(const Search& search, const std::vector<StartLine>& lines);
// Fits `lines` over [first, last] against the data less the background and `others`.
GroupFit fitLines(const Search& search, const std::vector<StartLine>& lines, long first, long last,
                  const std::vector<double>& others, const GroupFitSettings& settings);
bool usable(const ProfileLine& line, double low, double high);
// Every group fitted in turn, each against the current fit of all the others.
std::vector<GroupRecord> fitAllGroups(const Search& search, std::vector<SearchPeak>& peaks,
                                      const GroupFitSettings& settings);
// Drops what the fit has shown not to be a peak (see group_passes.cpp), counting why.
void prune(const Search& search, std::vector<SearchPeak>& peaks, double step, PruneCounts& counts);

}  // namespace kavri::peaks
