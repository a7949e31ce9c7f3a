// The Levenberg–Marquardt fit of a peak group: residuals, Jacobian and covariance.
#include "peaks/group_fit.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <unsupported/Eigen/LevenbergMarquardt>

namespace kavri::peaks {

namespace {

// Parameters: per line (position, ln area, ln FWHM), then the logit of η, b0 and b1. Areas
// and widths on the log scale stay positive: a pair cannot cancel itself with opposite areas.
constexpr int perLine = 3;

// Maps the solver's unbounded parameter to a fraction strictly between 0 and 1 for moderate t, so
// η needs no bounds in the fit; t = 0 gives 0.5.
double logistic(double t) { return 1 / (1 + std::exp(-t)); }

// The width from its logarithm, kept within bounds an iteration cannot pass on its way.
double widthOf(double logWidth) { return std::exp(std::clamp(logWidth, -16.0, 4.0)); }
// The clamp keeps the exponential finite when a trial step overshoots; a double overflows near
// exp(709).
double areaOf(double logArea) { return std::exp(std::clamp(logArea, -200.0, 200.0)); }

// The problem handed to the solver. operator() and df must fill the same rows: the data points,
// then one width prior per line if present, then one η prior if present. Data and settings are
// held by reference and must outlive it.
struct GroupResiduals : Eigen::DenseFunctor<double> {
  const GroupData& data;
  const GroupFitSettings& settings;
  int lineCount;
  double centre;
  bool withPrior, withEtaPrior;
  std::vector<double> priorSigma;

  // Static because the constructor needs it for the row count before any member is set.
  static bool hasEtaPrior(const GroupFitSettings& s) { return s.etaPrior >= 0 && s.etaPrior <= 1; }
  int etaPriorRow() const { return points() + (withPrior ? lineCount : 0); }

  // The sizes passed to the base must match the rows and columns written below: two lines over 40
  // points with both priors give 9 parameters and 43 residuals.
  GroupResiduals(const GroupData& d, const GroupFitSettings& s, const std::vector<StartLine>& start, double c)
      : DenseFunctor(static_cast<int>(start.size()) * perLine + 3,
                     static_cast<int>(d.x.size() + (s.widthPrior.valid ? start.size() : 0) + (hasEtaPrior(s) ? 1 : 0))),
        data(d),
        settings(s),
        lineCount(static_cast<int>(start.size())),
        centre(c),
        withPrior(s.widthPrior.valid),
        withEtaPrior(hasEtaPrior(s)) {
    for (const auto& line : start) priorSigma.push_back(line.fromSplit ? s.splitWidthPriorSigma : s.widthPriorSigma);
  }

  int points() const { return static_cast<int>(data.x.size()); }

  // A line's values for one evaluation, worked out once rather than at every point.
  struct LineNow {
    // `second` is positive only where there is a Kα2 line; `secondSlope` is the change of that
    // position per unit of Kα1 position, needed by the chain rule in df.
    double position, area, fwhm, second, secondSlope, low, high;
  };
  // Lines are evaluated within ±reach widths of their Kα1 and Kα2 positions; beyond, even a
  // Lorentzian is below 1/3600 of its height.
  static constexpr double reach = 30;

  // Shared by model and df, so both cut the profiles off at the same points and the derivatives
  // belong to the values.
  std::vector<LineNow> linesNow(const InputType& p) const {
    std::vector<LineNow> lines(lineCount);
    for (int k = 0; k < lineCount; ++k) {
      auto& line = lines[k];
      line.position = p(k * perLine);
      line.area = areaOf(p(k * perLine + 1));
      line.fwhm = widthOf(p(k * perLine + 2));
      line.second = kAlpha2Position(settings.doublet, line.position, &line.secondSlope);
      line.low = line.position - reach * line.fwhm;
      // Without a Kα2 line `second` is not positive, and the maximum falls back to the Kα1
      // position.
      line.high = std::max(line.position, line.second) + reach * line.fwhm;
    }
    return lines;
  }

  double background(const InputType& p, int j) const {
    return p(lineCount * perLine + 1) + p(lineCount * perLine + 2) * (data.x[j] - centre);
  }

  std::vector<double> model(const InputType& p) const {
    const double eta = logistic(p(lineCount * perLine));
    const double ratio = settings.doublet.intensityRatio;
    std::vector<double> values(points());
    for (int j = 0; j < points(); ++j) values[j] = background(p, j);
    for (const auto& line : linesNow(p)) {
      for (int j = 0; j < points(); ++j) {
        const double x = data.x[j];
        if (x < line.low || x > line.high) continue;
        double profile = pseudoVoigt(x - line.position, line.fwhm, eta);
        // The area weights the Kα1 profile alone and Kα2 comes on top: at a ratio of 0.5, an area
        // of 100 adds weights of 100 and 50.
        if (line.second > 0) profile += ratio * pseudoVoigt(x - line.second, line.fwhm, eta);
        values[j] += line.area * profile;
      }
    }
    return values;
  }

  // Distance from the curve in log width, in units of σ: at σ = 0.15 a width 16 % above the curve
  // gives about 1. The curve is read at the line's current position, so this residual depends on
  // position too.
  double priorResidual(const InputType& p, int k) const {
    return (p(k * perLine + 2) - std::log(settings.widthPrior.fwhmAt(p(k * perLine)))) / priorSigma[k];
  }

  int operator()(const InputType& p, ValueType& residual) const {
    const auto values = model(p);
    for (int j = 0; j < points(); ++j) residual(j) = (data.net[j] - values[j]) / data.sigma[j];
    if (withPrior)
      for (int k = 0; k < lineCount; ++k) residual(points() + k) = priorResidual(p, k);
    if (withEtaPrior)
      residual(etaPriorRow()) = (logistic(p(lineCount * perLine)) - settings.etaPrior) / settings.etaPriorSigma;
    return 0;
  }

  // Derivatives of the residuals, not of the model: data minus model makes the data rows negative,
  // while the prior rows keep their own signs.
  int df(const InputType& p, JacobianType& jacobian) const {
    // Needed because points outside a line's window are skipped and the η column is summed up.
    jacobian.setZero();
    const int etaIndex = lineCount * perLine;
    const double eta = logistic(p(etaIndex)), dEtaDt = eta * (1 - eta);
    const double ratio = settings.doublet.intensityRatio;
    const auto lines = linesNow(p);
    for (int k = 0; k < lineCount; ++k) {
      const auto& line = lines[k];
      for (int j = 0; j < points(); ++j) {
        const double x = data.x[j];
        if (x < line.low || x > line.high) continue;
        const double scale = -1 / data.sigma[j];
        auto one = pseudoVoigtTerms(x - line.position, line.fwhm, eta);
        // Moving the line up has the same effect as moving x down, hence the minus sign.
        double value = one.value, dPosition = -one.dValueDx, dFwhm = one.dValueDFwhm, dEtaLine = one.dValueDEta;
        if (line.second > 0) {
          auto two = pseudoVoigtTerms(x - line.second, line.fwhm, eta);
          value += ratio * two.value;
          dPosition += -ratio * two.dValueDx * line.secondSlope;
          dFwhm += ratio * two.dValueDFwhm;
          dEtaLine += ratio * two.dValueDEta;
        }
        jacobian(j, k * perLine) = scale * line.area * dPosition;
        // The parameter is ln(area), so the derivative by area is multiplied by the area; the
        // width column below gets its factor of FWHM the same way.
        jacobian(j, k * perLine + 1) = scale * value * line.area;
        jacobian(j, k * perLine + 2) = scale * line.area * dFwhm * line.fwhm;
        // All lines share one η, so their contributions add up; the three columns above belong to
        // one line each and are assigned.
        jacobian(j, etaIndex) += scale * line.area * dEtaLine * dEtaDt;
      }
    }
    for (int j = 0; j < points(); ++j) {
      const double scale = -1 / data.sigma[j];
      jacobian(j, etaIndex + 1) = scale;
      jacobian(j, etaIndex + 2) = scale * (data.x[j] - centre);
    }
    if (withPrior) {
      for (int k = 0; k < lineCount; ++k) {
        // The slope of the log curve is a central difference over ±0.0001 in 2θ.
        const double position = p(k * perLine), step = 1e-4;
        const double slope = (std::log(settings.widthPrior.fwhmAt(position + step)) -
                              std::log(settings.widthPrior.fwhmAt(position - step))) /
                             (2 * step);
        jacobian(points() + k, k * perLine) = -slope / priorSigma[k];
        jacobian(points() + k, k * perLine + 2) = 1 / priorSigma[k];
      }
    }
    if (withEtaPrior) jacobian(etaPriorRow(), etaIndex) = dEtaDt / settings.etaPriorSigma;
    return 0;
  }
};

}  // namespace

// Needs at least one data point, positive σ and positive starting widths. The fitted lines come
// back in the order of `start`, which fitAllGroups relies on to match them to its peaks. Results
// are filled in even when the fit did not converge.
GroupFit fitGroup(const GroupData& data, const std::vector<StartLine>& start, const GroupFitSettings& settings) {
  const int lines = static_cast<int>(start.size());
  GroupFit fit;
  fit.centre = 0.5 * (data.x.front() + data.x.back());
  GroupResiduals residuals(data, settings, start, fit.centre);
  Eigen::VectorXd p(residuals.inputs());
  double eta = 0;
  for (int k = 0; k < lines; ++k) {
    const auto& line = start[k].line;
    p(k * perLine) = line.position;
    // The floor keeps the logarithm finite for a start with zero or negative area.
    p(k * perLine + 1) = std::log(std::max(line.area, 1e-12));
    p(k * perLine + 2) = std::log(line.fwhm);
    eta += line.eta / lines;
  }
  // The logit is infinite at 0 and 1, and its slope dies out near them; these limits start it
  // within about ±3.9.
  eta = std::clamp(eta, 0.02, 0.98);
  p(lines * perLine) = std::log(eta / (1 - eta));
  // The background is already subtracted from the net counts, so the correction starts at nothing.
  p(lines * perLine + 1) = 0;
  p(lines * perLine + 2) = 0;

  Eigen::LevenbergMarquardt<GroupResiduals> solver(residuals);
  solver.setMaxfev(100 * (residuals.inputs() + 1));
  solver.setXtol(1e-7);
  solver.setFtol(1e-7);
  const auto status = solver.minimize(p);
  // Stopping on a tolerance counts as converged; running out of evaluations or improper input does
  // not.
  fit.converged = status == Eigen::LevenbergMarquardtSpace::RelativeReductionTooSmall ||
                  status == Eigen::LevenbergMarquardtSpace::RelativeErrorTooSmall ||
                  status == Eigen::LevenbergMarquardtSpace::RelativeErrorAndReductionTooSmall ||
                  status == Eigen::LevenbergMarquardtSpace::CosinusTooSmall ||
                  status == Eigen::LevenbergMarquardtSpace::XtolTooSmall ||
                  status == Eigen::LevenbergMarquardtSpace::FtolTooSmall ||
                  status == Eigen::LevenbergMarquardtSpace::GtolTooSmall;
  if (!p.allFinite()) fit.converged = false;

  const int points = residuals.points();
  // These sums run over the data points only, so the priors steer the fit but do not enter χ² or
  // the misfit.
  double misfit = 0, modelSquare = 0;
  const auto values = residuals.model(p);
  for (int j = 0; j < points; ++j) {
    const double model = values[j], r = data.net[j] - model;
    fit.chiSquare += r * r / (data.sigma[j] * data.sigma[j]);
    const double peaksOnly = model - residuals.background(p, j);
    misfit += r * r;
    modelSquare += peaksOnly * peaksOnly;
  }
  // Prior rows are not counted as observations; the floor of 1 avoids dividing by zero or a
  // negative number on a short stretch.
  const int freedom = std::max(1, points - residuals.inputs());
  fit.reducedChiSquare = fit.chiSquare / freedom;
  fit.relativeMisfit = modelSquare > 0 ? std::sqrt(misfit / modelSquare) : INFINITY;

  // Evaluated afresh at the final parameters. It includes the prior rows, so the priors also
  // narrow the e.s.d.s.
  Eigen::MatrixXd jacobian(residuals.values(), residuals.inputs());
  residuals.df(p, jacobian);
  const Eigen::MatrixXd normal = jacobian.transpose() * jacobian;
  // The pseudo-inverse still gives a result when the normal matrix is singular, for instance when
  // a line has no point within its window. The scale only widens: a reduced χ² of 4 doubles the
  // e.s.d.s, one of 0.5 leaves them alone.
  const Eigen::MatrixXd covariance =
      normal.completeOrthogonalDecomposition().pseudoInverse() * std::max(1.0, fit.reducedChiSquare);

  const double fittedEta = logistic(p(lines * perLine));
  for (int k = 0; k < lines; ++k) {
    FittedLine line;
    line.line = {p(k * perLine), areaOf(p(k * perLine + 1)), widthOf(p(k * perLine + 2)), fittedEta};
    line.positionEsd = std::sqrt(std::max(0.0, covariance(k * perLine, k * perLine)));
    // The covariance is that of ln(FWHM), so its root is a relative error: 0.02 on a width of 0.1
    // gives 0.002. The area below is treated alike.
    line.fwhmEsd = line.line.fwhm * std::sqrt(std::max(0.0, covariance(k * perLine + 2, k * perLine + 2)));
    line.areaEsd = line.line.area * std::sqrt(std::max(0.0, covariance(k * perLine + 1, k * perLine + 1)));
    fit.lines.push_back(line);
  }
  // Only meaningful together with fit.centre, from which the slope is measured; curvesOf adds this
  // correction to the background.
  fit.backgroundOffset = p(lines * perLine + 1);
  fit.backgroundSlope = p(lines * perLine + 2);
  return fit;
}

}  // namespace kavri::peaks
