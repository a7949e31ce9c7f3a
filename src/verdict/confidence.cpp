// The confidence word of a run: how far the best cell can be trusted, from certain to none.
#include "verdict/confidence.h"

#include <algorithm>
#include <cstdio>

#include "verdict/ranking.h"

namespace kavri::verdict {
namespace {

bool hasFlag(const Candidate& c, const char* flag) {
  return std::find(c.flags.begin(), c.flags.end(), flag) != c.flags.end();
}

std::string figures(const Candidate& c) {
  char text[160];
  std::snprintf(text, sizeof text, "M(%d) = %.1f, %d of the first %d lines unindexed", c.merit.lines, c.merit.M,
                c.merit.unindexedInFirst, c.merit.lines);
  return text;
}

// Zero lines give 0.0, which passes any upper limit on this ratio. The minimum line counts are
// what keep such a candidate out.
double calculatedPerObserved(const Candidate& c) {
  return c.merit.lines > 0 ? static_cast<double>(c.merit.calculatedLines) / c.merit.lines : 0.0;
}

// Whether the best candidate's figures reach the "probable" level.
bool isProbable(const Candidate& best, const ConfidenceCriteria& k) {
  // All five conditions must hold. The unindexed limit grows with the lines judged: 0.15 of 10
  // lines is 1.5, so one unindexed line is accepted and two are not.
  return best.merit.lines >= k.probableLines &&
         best.merit.unindexedInFirst <= k.probableUnindexedFraction * best.merit.lines &&
         best.merit.M >= k.probableMerit && evidenceOf(best) >= k.probableEvidence &&
         calculatedPerObserved(best) <= k.probableCalculatedPerObserved;
}

// confidenceOf asks this only after isProbable has held and no rival was found, so the probable
// limits bind a certain cell too.
bool isCertain(const Candidate& best, const ConfidenceCriteria& k) {
  return best.merit.lines >= k.certainLines && best.merit.unindexedInFirst == 0 && best.merit.M >= k.certainMerit &&
         calculatedPerObserved(best) <= k.certainCalculatedPerObserved && evidenceOf(best) >= k.certainEvidence;
}

// Why the best candidate is no better than doubtful.
std::string doubtReason(const Candidate& best, const ConfidenceCriteria& k) {
  // The tests follow the conditions of confidenceOf and isProbable, and the first that fails gives
  // the reason. A limit added there needs its own branch here, or it will be reported with the
  // closing sentence.
  if (hasFlag(best, "implausible")) return "the best cell has an implausibly short lattice translation";
  if (best.fit.status == LatticeFit::Status::notRefined) return "the best cell could not be refined";
  if (best.merit.lines < k.probableLines) return "too few lines to judge a cell (" + figures(best) + ")";
  if (best.merit.unindexedInFirst > k.probableUnindexedFraction * best.merit.lines) {
    return "the best cell leaves too many lines unindexed (" + figures(best) + ")";
  }
  // With the default limit of 4, 90 calculated lines for 20 observed give 4.5 and end here,
  // however high M is.
  if (calculatedPerObserved(best) > k.probableCalculatedPerObserved) {
    return "the best cell fits by its sheer number of calculated lines (" + std::to_string(best.merit.calculatedLines) +
           " for " + std::to_string(best.merit.lines) + " observed)";
  }
  // What remains is a merit or an evidence below its limit. The evidence is not printed, so M can
  // look good in this message.
  return "the best cell fits no better than cells found in random lines (" + figures(best) + ")";
}

}  // namespace

std::string_view wordOf(ConfidenceWord word) {
  switch (word) {
    case ConfidenceWord::certain:
      return "certain";
    case ConfidenceWord::probable:
      return "probable";
    case ConfidenceWord::ambiguous:
      return "ambiguous";
    case ConfidenceWord::doubtful:
      return "doubtful";
    default:
      return "none";
  }
}

// Expects the candidates already ranked, best first, with the rival flag set. The checks run from
// disqualifying to favourable and the first that applies decides. The advice list is left empty
// here.
Confidence confidenceOf(const ObservedData& data, const std::vector<Candidate>& ranked,
                        const ConfidenceCriteria& k) {
  Confidence confidence;
  if (static_cast<int>(data.lines.size()) < fewestLinesForVerdict) {
    // The word stays none, as it does for an empty ranking; this flag tells the two cases apart.
    confidence.tooFewLines = true;
    confidence.reason = "too few lines for a verdict: " + std::to_string(data.lines.size()) + " given, at least " +
                        std::to_string(fewestLinesForVerdict) + " needed";
    return confidence;
  }
  if (ranked.empty()) {
    confidence.reason = "no convincing cell: no cell indexes most of the lines";
    return confidence;
  }
  const Candidate& best = ranked.front();
  // Tested apart from the figures, because a cell that is too short or was never refined may still
  // reach the probable limits. A fit refined without its zero is not held back.
  const bool sound = !hasFlag(best, "implausible") && best.fit.status != LatticeFit::Status::notRefined;
  if (!sound || !isProbable(best, k)) {
    confidence.word = ConfidenceWord::doubtful;
    confidence.reason = "no convincing cell: " + doubtReason(best, k);
    return confidence;
  }
  // The flag sits on the rival, not on the best candidate, and only rank 2 is looked at. Coming
  // before isCertain, it makes even a perfect fit ambiguous when a rival stands next to it.
  if (ranked.size() >= 2 && hasFlag(ranked[1], "ambiguous")) {
    confidence.word = ConfidenceWord::ambiguous;
    confidence.reason = "the cell ranked 2 explains the lines about as well as the best (" + figures(ranked[1]) + ")";
    return confidence;
  }
  if (isCertain(best, k)) {
    confidence.word = ConfidenceWord::certain;
    char text[160];
    std::snprintf(text, sizeof text, "every one of the first %d lines indexed, M(%d) = %.1f, no rival cell",
                  best.merit.lines, best.merit.lines, best.merit.M);
    confidence.reason = text;
  } else {
    // For example, 8 lines all indexed with high figures stop here, since certain asks for 10
    // lines by default.
    confidence.word = ConfidenceWord::probable;
    confidence.reason = "a good fit, no rival cell, but short of certain (" + figures(best) + ")";
  }
  return confidence;
}

}  // namespace kavri::verdict
