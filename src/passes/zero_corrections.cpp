// Which zero corrections of the 2θ scale are worth a search pass.
#include "passes/zero_corrections.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kavri::passes {
namespace {

// Proposes zero corrections in degrees 2θ, either estimated from the data and the leading
// candidates or taken from a regular grid. Both kinds pass through distinctCorrections, which
// rounds them and drops those out of range or too near 0 or an earlier one. The order of the
// proposals is therefore their priority: of two close values the first is kept.
constexpr double degree = std::numbers::pi / 180.0;
constexpr int linesForOrders = 12;
constexpr double orderRatioTolerance = 0.01;  // relative, on sin θj / sin θi
constexpr double agreement = 0.01;             // degrees 2θ
constexpr int leadingCandidates = 3;

double gridStep(double wavelength) { return wavelength < 1.2 ? 0.025 : 0.05; }

bool nearAny(double value, const std::vector<double>& values, double distance) {
  return std::any_of(values.begin(), values.end(), [&](double v) { return std::fabs(v - value) < distance; });
}

}  // namespace

// Takes the lower order from the first 12 lines and the higher one from any later line, so the
// lines must be in ascending 2θ.
std::vector<double> zeroEstimatesFromOrders(const verdict::ObservedData& data) {
  std::vector<double> estimates;
  const int n = std::min<int>(linesForOrders, static_cast<int>(data.lines.size()));
  for (int i = 0; i < n; ++i) {
    const double ti = data.lines[i].twoTheta * degree / 2.0;
    for (int j = i + 1; j < static_cast<int>(data.lines.size()); ++j) {
      const double tj = data.lines[j].twoTheta * degree / 2.0;
      for (const int m : {2, 3}) {
        // Only pairs already close to the ratio are solved. Lines at 20° and 40.6° give 1.998 for
        // m = 2, which passes, and the formula below yields c of about 0.04°.
        if (std::fabs(std::sin(tj) / std::sin(ti) / m - 1.0) > orderRatioTolerance) continue;
        const double c = 2.0 * std::atan((std::sin(tj) - m * std::sin(ti)) / (std::cos(tj) - m * std::cos(ti))) / degree;
        if (std::fabs(c) <= zeroSearchRange) estimates.push_back(c);
      }
    }
  }
  std::sort(estimates.begin(), estimates.end());
  // Clusters: runs of estimates within the agreement of their neighbours.
  struct Cluster {
    double centre;
    int support;
  };
  std::vector<Cluster> clusters;
  // Neighbours are chained, so a cluster can be wider than the agreement: 0.100, 0.108 and 0.116
  // form one, centred on 0.108.
  for (std::size_t start = 0; start < estimates.size();) {
    std::size_t end = start + 1;
    while (end < estimates.size() && estimates[end] - estimates[end - 1] < agreement) ++end;
    if (end - start >= 2) {
      double sum = 0.0;
      for (std::size_t k = start; k < end; ++k) sum += estimates[k];
      clusters.push_back({sum / static_cast<double>(end - start), static_cast<int>(end - start)});
    }
    start = end;
  }
  // Stable, so clusters of equal support stay in ascending order and the result is reproducible.
  std::stable_sort(clusters.begin(), clusters.end(), [](const Cluster& x, const Cluster& y) { return x.support > y.support; });
  std::vector<double> centres;
  for (const Cluster& c : clusters) centres.push_back(c.centre);
  return centres;
}

namespace {

// Proposals in order, rounded to 0.001° (a few thousandths more or less
// search the same data), without those near 0 or near one taken before.
std::vector<double> distinctCorrections(const std::vector<double>& proposals, std::vector<double> taken,
                                        double step, std::size_t most) {
  std::vector<double> corrections;
  // The uncorrected data counts as searched, so tiny corrections are dropped.
  taken.push_back(0.0);
  for (double p : proposals) {
    if (corrections.size() == most) break;
    const double rounded = std::round(p * 1000.0) / 1000.0;
    // With a step of 0.05, a proposal of 0.1 is dropped after 0.084 was taken, being only 0.016
    // away.
    if (std::fabs(rounded) > zeroSearchRange + step / 2.0 || nearAny(rounded, taken, step / 2.0)) continue;
    corrections.push_back(rounded);
    taken.push_back(rounded);
  }
  return corrections;
}

}  // namespace

// A displacement shifts each angle differently, while a pass applies one correction; the first
// matched line stands for the rest.
double searchedShiftOf(const verdict::Candidate& c) {
  if (!c.fit.displacementRefined || c.fit.matches.empty()) return c.fit.zero;
  return c.fit.scale().shiftAt(c.fit.matches.front().twoThetaCalc);
}

std::vector<double> estimatedZeroCorrections(const verdict::ObservedData& data, const verdict::Verdict& sofar) {
  std::vector<double> proposals;
  for (std::size_t i = 0; i < sofar.candidates.size() && static_cast<int>(i) < leadingCandidates; ++i) {
    const verdict::LatticeFit& fit = sofar.candidates[i].fit;
    // Refined zeros go in before the estimates from orders, so they win when the two are close and
    // when the cap is reached.
    if (fit.status == verdict::LatticeFit::Status::refined) proposals.push_back(searchedShiftOf(sofar.candidates[i]));
  }
  for (double estimate : zeroEstimatesFromOrders(data)) proposals.push_back(estimate);
  return distinctCorrections(proposals, {}, gridStep(data.wavelength), mostEstimatedCorrections);
}

std::vector<double> zeroGridCorrections(const verdict::ObservedData& data, const std::vector<double>& searched,
                                        double range) {
  const double step = gridStep(data.wavelength);
  // The small margin keeps rounding in k * step from losing the end points.
  const double reach = std::min(range, zeroSearchRange) + 1e-9;
  std::vector<double> points;
  for (int k = 1; k * step <= std::min(reach, innerZeroRange + 1e-9); ++k) points.push_back(k * step);
  // Odd k only, which doubles the spacing: with a step of 0.05 the points are 0.30, 0.40 and 0.50.
  for (int k = 1; innerZeroRange + k * step <= reach; k += 2) points.push_back(innerZeroRange + k * step);
  std::vector<double> proposals;
  for (double p : points) {
    proposals.push_back(p);
    proposals.push_back(-p);
  }
  // The cap equals the number of proposals, so it never cuts the grid short.
  return distinctCorrections(proposals, searched, step, proposals.size());
}

}  // namespace kavri::passes
