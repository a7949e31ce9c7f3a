// Indexing the observed lines with a lattice and refining its cell, under the lattice's constraints, with a zero point and a sample displacement.
#include "verdict/lattice_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "verdict/lattice_parameters.h"
#include "verdict/normal_equations.h"

namespace kavri::verdict {
namespace {

constexpr double degreesPerRadian = 180.0 / std::numbers::pi;
// The windows narrow from the search window to the final one over these cycles.
constexpr int narrowingCycles = 6;
// While the window is wide, a line takes part only when its nearest
// calculated line is at most this fraction of the distance to the next one.
constexpr double clearNearestFraction = 0.5;
constexpr double settledShift = 1e-9;  // relative change of every parameter
// While the window is wide, only the lines up to this one take part: the
// low-angle lines, where the calculated lines stand apart, hold the cell
// while a start cell's error is still large; the dense high-angle lines of a
// long list would otherwise pair with wrong reflections and lead the cell
// into a false minimum.
constexpr std::size_t linesWhileWide = 30;

struct Trial {
  std::vector<double> parameters;
  double zero = 0.0;
  bool refineZero = false;
  double displacement = 0.0;
  bool refineDisplacement = false;
  ScaleCorrection scale() const { return {zero, displacement}; }
};

double cosTheta(double twoTheta) { return std::cos(twoTheta / degreesPerRadian / 2.0); }

// d(2θ)/dQ in degrees per Å⁻².
double twoThetaSlope(double q, double wavelength) {
  // s is sin θ, from 2θ = 2 asin(λ√Q / 2), so Q must be positive and s below 1. For λ = 2 and Q =
  // 0.25, s is 0.5 and the slope about 132.3.
  const double s = wavelength * std::sqrt(q) / 2.0;
  return 2.0 * degreesPerRadian * (wavelength / (4.0 * std::sqrt(q))) / std::sqrt(1.0 - s * s);
}

double windowOfCycle(const FitSettings& settings, int cycle) {
  if (cycle >= narrowingCycles || settings.searchWindow <= settings.finalWindow) return settings.finalWindow;
  // Geometric narrowing: from 0.4 to 0.1, cycle 0 uses 0.4, cycle 3 uses 0.2 and cycle 6 the final
  // 0.1.
  const double t = static_cast<double>(cycle) / narrowingCycles;
  return settings.searchWindow * std::pow(settings.finalWindow / settings.searchWindow, t);
}

double qLimitOf(const ObservedData& data, const ScaleCorrection& scale, double window) {
  const double last = data.lines.empty() ? 0.0 : data.lines.back().twoTheta;
  return qOfTwoTheta(std::min(179.0, scale.corrected(last) + 2.0 * window + 0.5), data.wavelength);
}

bool sameIndexing(const std::vector<LineMatch>& x, const std::vector<LineMatch>& y) {
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i) {
    // Positions are left out because they move with each shift. Indices count even for unindexed
    // lines, as indexLines records their nearest reflection too.
    if (x[i].indexed != y[i].indexed || x[i].h != y[i].h || x[i].k != y[i].k || x[i].l != y[i].l) {
      return false;
    }
  }
  return true;
}

NormalEquations normalEquationsOf(const ObservedData& data, const std::vector<LineMatch>& matches,
                                  LatticeSystem system, const Trial& trial) {
  const int n = parameterCount(system);
  const int zeroColumn = n, displacementColumn = n + (trial.refineZero ? 1 : 0);
  NormalEquations equations(displacementColumn + (trial.refineDisplacement ? 1 : 0));
  double derivatives[8];
  for (std::size_t i = 0; i < matches.size(); ++i) {
    const LineMatch& m = matches[i];
    if (!m.indexed) continue;
    basisFunctions(system, m.h, m.k, m.l, derivatives);
    const double slope = twoThetaSlope(m.qCalc, data.wavelength);
    for (int j = 0; j < n; ++j) derivatives[j] *= slope;
    if (trial.refineZero) derivatives[zeroColumn] = 1.0;
    if (trial.refineDisplacement) derivatives[displacementColumn] = cosTheta(data.lines[i].twoTheta);
    equations.add(derivatives, data.lines[i].twoTheta - m.twoThetaCalc);
  }
  return equations;
}

struct CellFigures {
  double values[7];  // a b c alpha beta gamma volume
};

bool cellFigures(LatticeSystem system, const std::vector<double>& parameters, CellFigures& figures) {
  const Matrix3 reciprocal = reciprocalMetricOf(system, parameters);
  if (!isPositiveDefinite(reciprocal)) return false;
  const UnitCell cell = cellOf(inverse(reciprocal));
  const double v[7] = {cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma, volumeOf(cell)};
  std::copy(v, v + 7, figures.values);
  return true;
}

// Standard deviations of the cell from the covariance of the parameters, by
// numerical derivatives of the cell figures.
void setDeviations(LatticeFit& fit, const Trial& trial, const NormalEquations& equations) {
  const std::vector<double>& parameters = trial.parameters;
  const int n = static_cast<int>(parameters.size());
  const int freedom = equations.observations() - equations.parameters();
  if (freedom <= 0) return;
  const double variance = equations.sumOfSquares() / freedom;
  CellFigures centre{};
  if (!cellFigures(fit.system, parameters, centre)) return;
  std::vector<std::array<double, 7>> slopes(n);
  for (int j = 0; j < n; ++j) {
    std::vector<double> moved = parameters;
    const double step = std::max(std::fabs(parameters[j]), 1e-6) * 1e-6;
    moved[j] += step;
    CellFigures shifted{};
    if (!cellFigures(fit.system, moved, shifted)) return;
    for (int x = 0; x < 7; ++x) slopes[j][x] = (shifted.values[x] - centre.values[x]) / step;
  }
  double deviations[7];
  for (int x = 0; x < 7; ++x) {
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) sum += slopes[i][x] * equations.inverse(i, j) * slopes[j][x];
    }
    deviations[x] = std::sqrt(std::max(0.0, sum * variance));
  }
  fit.esd = {deviations[0], deviations[1], deviations[2], deviations[3], deviations[4], deviations[5]};
  fit.volumeEsd = deviations[6];
  fit.esdKnown = true;
  const int zeroColumn = n, displacementColumn = n + (trial.refineZero ? 1 : 0);
  if (trial.refineZero) fit.zeroEsd = std::sqrt(std::max(0.0, equations.inverse(zeroColumn, zeroColumn) * variance));
  if (trial.refineDisplacement) {
    fit.displacementEsd =
        std::sqrt(std::max(0.0, equations.inverse(displacementColumn, displacementColumn) * variance));
  }
}

// The state of the fit for given parameters: metric, cell, calculated and matched lines.
bool describe(const ObservedData& data, LatticeSystem system, Centring centring, const Trial& trial,
              double window, bool early, LatticeFit& fit) {
  fit.system = system;
  fit.centring = centring;
  fit.reciprocalMetric = reciprocalMetricOf(system, trial.parameters);
  if (!isPositiveDefinite(fit.reciprocalMetric)) return false;
  fit.cell = cellOf(inverse(fit.reciprocalMetric));
  fit.volume = volumeOf(fit.cell);
  fit.zero = trial.zero;
  fit.displacement = trial.displacement;
  fit.zeroEsd = fit.displacementEsd = 0.0;
  fit.zeroRefined = trial.refineZero;
  fit.displacementRefined = trial.refineDisplacement;
  fit.calculated = calculatedLines(fit.reciprocalMetric, centring, qLimitOf(data, trial.scale(), window));
  if (fit.calculated.empty()) return false;
  fit.matches = indexLines(data, fit.calculated, trial.scale(), window, early ? clearNearestFraction : 1.0);
  if (early) {
    for (std::size_t i = linesWhileWide; i < fit.matches.size(); ++i) fit.matches[i].indexed = false;
  }
  return true;
}

// Gauss–Newton cycles from the trial; false when they fail.
bool refine(const ObservedData& data, LatticeSystem system, Centring centring, const FitSettings& settings,
            Trial& trial, LatticeFit& fit) {
  const int n = parameterCount(system);
  std::vector<LineMatch> previous;
  for (int cycle = 0; cycle < settings.maxCycles; ++cycle) {
    const double window = windowOfCycle(settings, cycle);
    if (!describe(data, system, centring, trial, window, cycle < narrowingCycles, fit)) return false;
    NormalEquations equations = normalEquationsOf(data, fit.matches, system, trial);
    if (equations.observations() <= equations.parameters() || !equations.solve()) return false;
    double largestShift = 0.0;
    for (int j = 0; j < n; ++j) {
      trial.parameters[j] += equations.shift(j);
      largestShift = std::max(largestShift, std::fabs(equations.shift(j)) / std::fabs(trial.parameters[j]));
    }
    if (trial.refineZero) trial.zero += equations.shift(n);
    if (trial.refineDisplacement) trial.displacement += equations.shift(n + (trial.refineZero ? 1 : 0));
    const bool settled = cycle >= narrowingCycles && sameIndexing(previous, fit.matches) &&
                         largestShift < settledShift;
    previous = fit.matches;
    if (settled) {
      if (!describe(data, system, centring, trial, settings.finalWindow, false, fit)) return false;
      const NormalEquations final = normalEquationsOf(data, fit.matches, system, trial);
      NormalEquations solved = final;
      if (solved.observations() > solved.parameters() && solved.solve()) setDeviations(fit, trial, solved);
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<LineMatch> indexLines(const ObservedData& data, const std::vector<CalculatedLine>& calculated,
                                  const ScaleCorrection& scale, double window, double clearFraction) {
  std::vector<LineMatch> matches(data.lines.size());
  if (calculated.empty()) return matches;
  for (std::size_t i = 0; i < data.lines.size(); ++i) {
    const double shift = scale.shiftAt(data.lines[i].twoTheta);
    const double corrected = data.lines[i].twoTheta - shift;
    const double q = qOfTwoTheta(corrected, data.wavelength);
    const auto nearest = nearestLines(calculated, q);
    LineMatch& m = matches[i];
    m.h = nearest.first->h;
    m.k = nearest.first->k;
    m.l = nearest.first->l;
    m.qCalc = nearest.first->q;
    m.twoThetaCalc = twoThetaOfQ(m.qCalc, data.wavelength) + shift;
    m.deltaTwoTheta = data.lines[i].twoTheta - m.twoThetaCalc;
    m.indexed = std::fabs(m.deltaTwoTheta) <= window;
    if (m.indexed && clearFraction < 1.0 && nearest.second != nullptr) {
      const double other = std::fabs(corrected - twoThetaOfQ(nearest.second->q, data.wavelength));
      m.indexed = std::fabs(m.deltaTwoTheta) <= clearFraction * other;
    }
  }
  return matches;
}

double ScaleCorrection::shiftAt(double observedTwoTheta) const {
  return displacement == 0.0 ? zero : zero + displacement * cosTheta(observedTwoTheta);
}

namespace {

int indexedCount(const LatticeFit& fit) {
  return static_cast<int>(std::count_if(fit.matches.begin(), fit.matches.end(), [](const LineMatch& m) { return m.indexed; }));
}

bool significant(double value, double esd, double threshold) { return esd > 0.0 && std::fabs(value) >= threshold * esd; }

// The fit with the displacement term, from the converged fit with the zero:
// kept when it passes the tests of fitLattice, else the fit as it was.
void addDisplacementWhereShown(const ObservedData& data, LatticeSystem system, Centring centring,
                               const FitSettings& settings, const Trial& withZero, LatticeFit& fit) {
  const int indexed = indexedCount(fit);
  const auto acceptable = [&](const Trial& t, const LatticeFit& f) {
    return std::fabs(t.displacement) <= settings.displacementBound && std::fabs(t.zero) <= settings.zeroBound &&
           indexedCount(f) >= indexed &&
           significant(f.displacement, f.displacementEsd, settings.displacementSignificance);
  };
  Trial both = withZero;
  both.refineDisplacement = true;
  LatticeFit bothFit;
  if (!refine(data, system, centring, settings, both, bothFit) || !acceptable(both, bothFit)) return;
  if (!significant(bothFit.zero, bothFit.zeroEsd, settings.displacementSignificance)) {
    Trial alone{both.parameters, 0.0, false, both.displacement + both.zero, true};
    LatticeFit aloneFit;
    if (refine(data, system, centring, settings, alone, aloneFit) && acceptable(alone, aloneFit)) {
      fit = std::move(aloneFit);
      return;
    }
  }
  fit = std::move(bothFit);
}

std::string displacementNote(const LatticeFit& fit) {
  char text[160];
  std::snprintf(text, sizeof text, "sample displacement refined: shift D cos(theta), D = %+.4f(%.4f) deg 2theta%s",
                fit.displacement, fit.displacementEsd, fit.zeroEsd > 0.0 ? ", beside the zero" : ", instead of the zero");
  return text;
}

// The zero whose constant shift is nearest, in least squares over the
// observed lines, to the shifts of the start's zero and displacement.
double startZeroOf(const ObservedData& data, const FitSettings& settings) {
  if (settings.startDisplacement == 0.0 || data.lines.empty()) return settings.startZero;
  const ScaleCorrection start{settings.startZero, settings.startDisplacement};
  double sum = 0.0;
  for (const ObservedLine& line : data.lines) sum += start.shiftAt(line.twoTheta);
  return sum / static_cast<double>(data.lines.size());
}

}  // namespace

LatticeFit fitLattice(const ObservedData& data, LatticeSystem system, Centring centring, const UnitCell& start,
                      const FitSettings& settings) {
  const std::vector<double> startParameters = parametersOf(system, reciprocalMetricOf(start));
  const double startZero = startZeroOf(data, settings);
  LatticeFit fit;
  const bool zeroWanted = settings.refineZero && data.onTwoThetaScale;
  if (zeroWanted) {
    Trial trial{startParameters, startZero, true};
    bool refined = refine(data, system, centring, settings, trial, fit) && std::fabs(trial.zero) <= settings.zeroBound;
    // The zero and a start cell's error can trade places while the windows
    // are wide, and a free zero then leads the cell into a false minimum.
    // The cell refined alone first is the check: the zero freed from there
    // is kept when it indexes more of the lines, and where even that does
    // not reach the cell refined alone, the cell is given without a zero
    // (its refinement with one starts again from this cell).
    Trial cellFirst{startParameters, startZero, false};
    LatticeFit cellFit;
    const bool cellOk = refine(data, system, centring, settings, cellFirst, cellFit);
    if (cellOk) {
      // From a refined cell the lines have their partners: narrow windows
      // from the first cycle, so that the zero cannot wander again.
      FitSettings narrow = settings;
      narrow.searchWindow = settings.finalWindow;
      Trial thenZero{cellFirst.parameters, startZero, true};
      LatticeFit thenFit;
      if (refine(data, system, centring, narrow, thenZero, thenFit) && std::fabs(thenZero.zero) <= settings.zeroBound &&
          (!refined || indexedCount(thenFit) > indexedCount(fit))) {
        trial = thenZero;
        fit = std::move(thenFit);
        refined = true;
      }
      if (refined && indexedCount(cellFit) > indexedCount(fit)) {
        fit = std::move(cellFit);
        fit.status = LatticeFit::Status::refinedWithoutZero;
        fit.note = "zero point not refined: with it the cell indexed fewer lines";
        return fit;
      }
    }
    if (refined) {
      if (settings.refineDisplacement) addDisplacementWhereShown(data, system, centring, settings, trial, fit);
      if (fit.displacementRefined) fit.note = displacementNote(fit);
      fit.status = LatticeFit::Status::refined;
      return fit;
    }
  }
  Trial trial{startParameters, zeroWanted ? 0.0 : startZero, false};
  if (refine(data, system, centring, settings, trial, fit)) {
    fit.status = zeroWanted ? LatticeFit::Status::refinedWithoutZero : LatticeFit::Status::refined;
    if (zeroWanted) fit.note = "zero point not refined: the fit with it failed or moved it beyond the bound";
    return fit;
  }
  fit = LatticeFit{};
  Trial unrefined{startParameters, 0.0, false};
  if (!describe(data, system, centring, unrefined, settings.finalWindow, false, fit)) {
    fit.matches.assign(data.lines.size(), LineMatch{});
  }
  fit.status = LatticeFit::Status::notRefined;
  fit.note = "cell not refined: the least squares did not converge";
  return fit;
}

}  // namespace kavri::verdict
