// Reading the whole data set: title, observed lines, control cards and the parameter echo.
#include "run/data_set_reader.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "run/control_cards.h"
#include "run/higher_orders.h"
#include "report/run_ended.h"
#include "run/input_errors.h"
#include "run/observed_lines.h"
#include "run/run_parameters.h"
#include "search/orthorhombic_base_sets.h"

namespace kavri {
namespace {

constexpr int titleWidth = 80;
constexpr int linesWorthWarning = 25;
// Test lines beyond this sin²θ are too far out for the screening counts.
constexpr float testLineLimit = 0.327f;
constexpr int scaledLimitMargin = 60;

constexpr std::initializer_list<Channel> allChannels = {Channel::console, Channel::longOutput,
                                                        Channel::condensed};
constexpr std::initializer_list<Channel> outputFiles = {Channel::longOutput, Channel::condensed};

// Whatever a previous reading left in the search and in evaluation.
void resetWorkingState(Context& ctx) {
  ctx.pattern = ObservedPattern{};
  ctx.search.trials.trialCount = 0;
  ctx.form = QuadraticForm{};
  ctx.state.solutionReported = 0;
  ctx.evaluation.cyclesLeft = 3;
  ctx.search.analysisStarted = 0;
}

void readTitle(Context& ctx) {
  std::string line;
  if (!ctx.report.readInputLine(line)) endAtEndOfInput(ctx.report, "the title line");
  line.resize(titleWidth, ' ');
  ctx.pattern.title = line;
  ctx.report.writeText(Channel::longOutput, line);
  ctx.report.writeText(Channel::condensed, line);
}

void echoObservedLines(Context& ctx) {
  const ObservedPattern& pattern = ctx.pattern;
  for (int i = 1; i <= pattern.lineCount; ++i) {
    if (pattern.hasIntensities == 1) {
      ctx.report.write(outputFiles, R"(F16.6 3X I4)", pattern.sst[i], pattern.intensity[i]);
    } else {
      ctx.report.write(outputFiles, R"(F16.6)", pattern.sst[i]);
    }
  }
}

void warnAboutLineCount(Context& ctx, int passedOver) {
  ReportStreams& report = ctx.report;
  if (passedOver > 0) {
    report.writeFree(allChannels, " WARNING...Only the first 100 observed lines are used. ");
  }
  if (ctx.pattern.lineCount > linesWorthWarning) {
    report.writeFree(allChannels, " WARNING...Normally you should not use more ");
    report.writeFree(allChannels, "           than the first 25 lines in KAVRI ");
  }
}

void readCards(Context& ctx) {
  const CardStatus status = readControlCards(ctx.report, ctx.params.intSlots, ctx.params.realSlots);
  if (status == statementTooLong || status == unidentifiedKeyword || status == invalidValue) {
    rejectControlCards(ctx.report);
  }
  ctx.report.rewindInput();
}

float squaredSine(float angle) {
  const float sine = std::sin(angle);
  return sine * sine;
}

// A θ of 90° or more, or a 2θ of 180° or more, is no diffraction angle; its
// sin² would fold back onto a smaller angle and index as a wrong line.
void refuseImpossibleAngles(Context& ctx) {
  const int choice = ctx.params.CHOICE;
  if (choice != 2 && choice != 3) return;
  const float largest = choice == 2 ? 90.0f : 180.0f;
  for (int i = 1; i <= ctx.pattern.lineCount; ++i) {
    const float angle = ctx.pattern.sst[i];
    if (angle < largest) continue;
    char shown[32];
    std::snprintf(shown, sizeof shown, "%g", static_cast<double>(angle));
    ctx.report.write({Channel::console, Channel::longOutput, Channel::condensed},
                     R"(" Observed line" I4 ": " A " of " A " degrees is not between 0 and " I3 ".")", i,
                     choice == 2 ? "theta" : "2-theta", shown, static_cast<int>(largest));
    endRun(RunEnded::Reason::error);
  }
}

// The search assumes the lines in increasing order (the base lines are the
// first ones); a line below the one before it is probably a typing error.
void warnAboutLineOrder(Context& ctx) {
  for (int i = 2; i <= ctx.pattern.lineCount; ++i) {
    if (!(ctx.pattern.sst[i] < ctx.pattern.sst[i - 1])) continue;
    ctx.report.write({Channel::console, Channel::longOutput, Channel::condensed},
                     R"(" WARNING...Observed line" I4 " lies below the line before it:" / )"
                     R"("           the lines should be in order of increasing angle.")",
                     i);
    return;
  }
}

// SELECT names a base line of the orthorhombic and monoclinic tests.
void refuseUnknownSelectedLine(Context& ctx) {
  const int select = ctx.params.SELECT;
  if (orthorhombicSelectIsValid(select, ctx.pattern.lineCount)) return;
  ctx.report.write({Channel::console, Channel::longOutput, Channel::condensed},
                   R"fmt(" SELECT=" I5 " is not the number of an observed line (1 to" I3 ").")fmt", select,
                   ctx.pattern.lineCount);
  endRun(RunEnded::Reason::error);
}

// The positions in the unit chosen by CHOICE, turned into sin²θ.
void convertToSineSquare(ObservedPattern& pattern, const RunParameters& params) {
  const float quarterWaveSquare = params.WAVE * params.WAVE / 4.0f;
  for (int i = 1; i <= pattern.lineCount; ++i) {
    const float value = pattern.sst[i];
    switch (params.CHOICE) {
      case 0:
        break;
      case 2:
        pattern.sst[i] = squaredSine(value * 0.01745329f);
        break;
      case 3:
        pattern.sst[i] = squaredSine(value * 0.008726646f);
        break;
      case 4:
        pattern.sst[i] = quarterWaveSquare / (value * value);
        break;
      default:
        pattern.sst[i] = value * quarterWaveSquare;
        break;
    }
  }
}

// No diffraction line lies beyond sin²θ = 1; such a value comes from a wrong
// CHOICE or WAVE. Indexing it would run every index up to the cap of the
// indexing pass, for minutes per candidate.
void refuseImpossibleLines(Context& ctx) {
  for (int i = 1; i <= ctx.pattern.lineCount; ++i) {
    if (!(ctx.pattern.sst[i] <= 1.0f)) {
      refuseDataSet(ctx.report, " Sine square theta of an observed line above 1: check CHOICE and WAVE. ");
    }
  }
}

// A line at no measurable angle (an absurd d-spacing, a 2θ of 10⁻²⁰°) would
// make the triclinic tests try cells with edges of 10¹⁴ Å and their counts
// walk boxes of 10⁹ reflections per trial, for hours.
void refuseUnmeasurableLines(Context& ctx) {
  for (int i = 1; i <= ctx.pattern.lineCount; ++i) {
    const float sinSquare = ctx.pattern.sst[i];
    if (sinSquare >= smallestMeasurableSinSquare) continue;
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.3g", static_cast<double>(sinSquare));
    ctx.report.write({Channel::console, Channel::longOutput, Channel::condensed},
                     R"(" Observed line" I4 " gives sine square theta " A ": no measurable angle"/)"
                     R"(" (2-theta below 0.001 degrees): check the line, CHOICE and WAVE.")",
                     i, shown);
    endRun(RunEnded::Reason::error);
  }
}

// Lines removed as higher orders lower USE and IQ only where the cards left
// them at their defaults.
void thinOutHigherOrders(Context& ctx) {
  RunParameters& params = ctx.params;
  TestLineCopies copies{params.USE, params.IQ};
  checkBaseLines(ctx.report, ctx.pattern, params, copies, ctx.state.deletedLines);
  if (params.IQ == params.iqDefault) params.IQ = copies.iq;
  if (params.USE == params.useDefault) params.USE = copies.use;
}

void refuseUnusableTestLines(Context& ctx) {
  const int use = ctx.params.USE;
  if (use <= 0) refuseDataSet(ctx.report, " USE must be above 0. ");
  if (use > maxTestLines) refuseDataSet(ctx.report, " USE must not be above 20. ");
  if (use > ctx.pattern.lineCount) {
    refuseDataSet(ctx.report, " USE must not exceed the number of observed lines in use. ");
  }
}

// The screening counts compare integers: the test lines scaled by 100000.
void scaleTestLines(Context& ctx) {
  ObservedPattern& pattern = ctx.pattern;
  RunParameters& params = ctx.params;
  const int useGiven = params.USE;
  for (int i = 1; i <= useGiven; ++i) {
    if (!(pattern.sst[i] <= testLineLimit)) {
      ctx.report.write(outputFiles, R"(" Number of lines with SQ less than 0.327 not equal to" I5)",
                       useGiven);
      params.USE = i - 1;
      params.IQ = params.USE - 3;
      break;
    }
    pattern.sstScaled[i] = static_cast<int>(pattern.sst[i] * 100000.0f + 0.5f);
  }
  ctx.report.write(outputFiles, R"(" Number of test lines=" I5 " IQ required=" I5)", params.USE,
                   params.IQ);
  if (params.USE == 0) refuseDataSet(ctx.report, " No test line has sine square theta up to 0.327. ");
  pattern.sstScaledLimit = pattern.sstScaled[params.USE] + scaledLimitMargin;
}

}  // namespace

void readDataSet(Context& ctx) {
  ReportStreams& report = ctx.report;
  resetWorkingState(ctx);
  ctx.solutions.readings += 1;
  report.writeFree(Channel::console, "Version: September 1997 ");
  report.writeFree(Channel::condensed, " Version: September 1997 ");
  report.writeFree(Channel::longOutput, " Version: September 1997 ");
  readTitle(ctx);
  const int passedOver = readObservedLines(report, ctx.pattern);
  echoObservedLines(ctx);
  warnAboutLineCount(ctx, passedOver);

  setDefaults(ctx.params, ctx.pattern.lineCount);
  readCards(ctx);
  applySettings(ctx);
  refuseUnusableSettings(ctx);
  if (ctx.pattern.lineCount == 0) refuseDataSet(report, " No observed lines in the data set. ");

  refuseImpossibleAngles(ctx);
  convertToSineSquare(ctx.pattern, ctx.params);
  refuseImpossibleLines(ctx);
  refuseUnmeasurableLines(ctx);
  warnAboutLineOrder(ctx);
  thinOutHigherOrders(ctx);
  refuseUnknownSelectedLine(ctx);
  refuseUnusableTestLines(ctx);
  writeEchoAndDerive(ctx);
  scaleTestLines(ctx);
  ctx.state.crystalSystem = ctx.params.OMIT == 0 ? cubic : orthorhombic;
}

}  // namespace kavri
