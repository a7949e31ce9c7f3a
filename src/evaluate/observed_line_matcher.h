// The lines in use prepared for the matching of calculated sin²θ in the indexing passes.
#pragma once

#include <cmath>

#include "core/observed_pattern.h"
#include "core/quadratic_form.h"
#include "core/run_parameters.h"
#include "evaluate/line_indexing.h"

namespace kavri {

// The first line in use within tolerance of a sin²θ, as matchObservedLine
// finds it. For lines in rising order (all finite) the difference s − sst(i)
// falls as i rises, rounding and all, so whether it is within the tolerance
// from above is false up to the first such line and true from there on. A
// table by value then gives a line near it, and that first line is found by
// stepping from there; other lines are read in order.
class ObservedLineMatcher {
 public:
  ObservedLineMatcher(const ObservedPattern& pattern, const RunParameters& params)
      : sst_(pattern.sst), count_(pattern.lineCount), SSQTL_(params.SSQTL), D1_(params.D1), D2_(params.D2) {
    for (int i = 1; i <= count_; ++i) {
      if (!std::isfinite(sst_[i]) || (i > 1 && !(sst_[i - 1] <= sst_[i]))) ordered_ = false;
    }
    if (ordered_ && count_ > 0) fillStarts();
  }

  // The lines and tolerances are read when the matcher is built: it serves
  // the passes of one evaluation attempt, over which they stay as they are.
  [[gnu::always_inline]] int match(float sinSquared, float& matched) const {
    if (!ordered_ || !std::isfinite(sinSquared)) {
      return matchObservedLine(sinSquared, sst_, count_, SSQTL_, D1_, D2_, matched);
    }
    if (count_ == 0) return 0;
    const float tolerance = sinSquared < SSQTL_ ? D1_ : D2_;
    auto withinFromAbove = [&](int i) { return sinSquared - sst_[i] <= tolerance; };
    // Any start will do: the steps settle on the first line within
    // tolerance from above; a good start needs none or one.
    int i = starts_[bucketOf(sinSquared)];
    while (i > 1 && withinFromAbove(i - 1)) --i;
    while (i <= count_ && !withinFromAbove(i)) ++i;
    if (i > count_ || !(std::fabs(sinSquared - sst_[i]) <= tolerance)) return 0;
    matched = sst_[i];
    return 1;
  }

 private:
  static constexpr int bucketCount = 64;

  // Buckets of equal width from the first line to the last; any value
  // outside falls into the first or the last bucket.
  int bucketOf(float value) const {
    const float position = (value - origin_) * scale_;
    if (!(position < static_cast<float>(bucketCount))) return bucketCount - 1;
    if (!(position > 0.0f)) return 0;
    return static_cast<int>(position);
  }

  // starts_[b]: the first line that a value in bucket b may match, as far as
  // the largest tolerance and the bucket's rounding tell.
  void fillStarts() {
    origin_ = sst_[1];
    const float span = sst_[count_] - sst_[1];
    scale_ = span > 0.0f && std::isfinite(span) ? static_cast<float>(bucketCount) / span : 0.0f;
    if (!std::isfinite(scale_)) scale_ = 0.0f;
    float reach = std::fmax(D1_, D2_);
    if (!(reach >= 0.0f) || !std::isfinite(reach)) reach = 0.0f;
    // Each line is the start of the buckets from the one after the previous
    // line's up to its own.
    int filled = 0;
    for (int i = 1; i <= count_ && filled < bucketCount; ++i) {
      const int last = bucketOf(sst_[i] + reach);
      for (; filled <= last; ++filled) starts_[filled] = i;
    }
    for (; filled < bucketCount; ++filled) starts_[filled] = count_ + 1;
  }

  const float* sst_;
  int count_;
  float SSQTL_, D1_, D2_;
  bool ordered_ = true;
  float origin_ = 0.0f;
  float scale_ = 0.0f;
  int starts_[bucketCount] = {};
};

// The passes with the lines in use prepared once, for an attempt's passes.
void runIndexingPass(const QuadraticForm& form, int system, const ObservedLineMatcher& matcher,
                     const IndexLimits& limits, const PassThresholds& thresholds, IndexingKey keyMode,
                     CalculatedLineTable& table);
void runIndexingPassWithBothKeys(const QuadraticForm& form, int system, const ObservedLineMatcher& matcher,
                                 const IndexLimits& limits, const PassThresholds& thresholds,
                                 CalculatedLineTable& observedKeys, CalculatedLineTable& calculatedKeys);

}  // namespace kavri
