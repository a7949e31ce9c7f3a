// Which zero corrections of the 2θ scale are worth a search pass.
#pragma once

#include <vector>

#include "verdict/observed_data.h"
#include "verdict/verdict.h"

namespace kavri::passes {

// Zero shifts that lab data commonly carry stay within this (degrees 2θ):
// a misaligned or re-mounted goniometer gives a few tenths of a degree.
constexpr double zeroSearchRange = 0.5;

// Corrections estimated from pairs among the first lines whose sin θ are
// in the ratio 2 or 3 (a reflection and its second or third order): with
// observed 2θ = true 2θ + c, sin(θj − c/2) = m·sin(θi − c/2) gives
// tan(c/2) = (sin θj − m sin θi) / (cos θj − m cos θi). Every pair gives
// an estimate; only values that two or more pairs agree on within 0.01°
// are kept, the most supported first.
std::vector<double> zeroEstimatesFromOrders(const verdict::ObservedData& data);

// The zero correction whose pass searched the lines as the candidate's fit
// corrects them: its zero, or with a displacement the shift at the first line.
double searchedShiftOf(const verdict::Candidate& c);

// The corrections worth a pass first: the refined zeros of the leading
// candidates so far, then the estimates from orders (at most
// mostEstimatedCorrections), none within half a grid step of another or of
// 0 (the given data).
constexpr int mostEstimatedCorrections = 5;
std::vector<double> estimatedZeroCorrections(const verdict::ObservedData& data, const verdict::Verdict& sofar);

// The rest of a grid over ±range with steps of 0.05° (0.025° below 1.2 Å,
// where the tolerances in 2θ are tighter) out to ±innerZeroRange, and of
// twice that beyond (a large shift is rarer, and the estimates from orders
// and the refined zeros of the leading candidates propose it too): the
// points not within half a step of a correction already searched or of 0,
// nearest to 0 first. The schedule searches the common shifts first.
constexpr double innerZeroRange = 0.25;
std::vector<double> zeroGridCorrections(const verdict::ObservedData& data, const std::vector<double>& searched,
                                        double range = zeroSearchRange);

}  // namespace kavri::passes
