// Keeping and reading the screens of the general triclinic test.
#include "search/triclinic_general_screens.h"

#include <algorithm>
#include <limits>

#include "evaluate/quadratic_form_cell.h"
#include "search/kept_trials.h"

namespace kavri {

namespace {

// A step the kept test covers: a screen not found failed before the volume
// limit; the edges are checked the first time the volume passes the limit.
StepCell keptCellOfStep(Context& ctx, GeneralTestScreening& screening, const ScreenedGeneralTest& test,
                        std::int32_t step, const QuadraticForm& form) {
  // All tests share one vector; the screens of this test are the `count` entries from `first` on,
  // in rising step order.
  std::vector<GeneralTestScreen>& screens = ctx.search.triclinicGeneralTests.screens;
  const long long end = test.first + test.count;
  // `next` only moves forward, so within one screening the steps must be asked in rising order.
  while (screening.next < end && screens[static_cast<size_t>(screening.next)].step < step) {
    ++screening.next;
  }
  StepCell result;
  if (screening.next == end) return result;
  GeneralTestScreen& screen = screens[static_cast<size_t>(screening.next)];
  if (screen.step != step || screen.edges == GeneralTestScreen::fail) return result;
  // The limit is compared afresh on each reading, since it may differ from the one in force when
  // the screen was recorded.
  if (screen.volume > ctx.state.adaptiveLimit) return result;
  if (screen.edges == GeneralTestScreen::unchecked) {
    CellParameters cell;
    // With an infinite limit no volume is too large, so the outcome depends on the edges alone and
    // can be kept for any later limit.
    const bool edgesPass = triclinicCellWithoutAngles(form, ctx.params.WAVE, ctx.params.CEM,
                                                      std::numeric_limits<float>::infinity(),
                                                      cell) != 0;
    screen.edges = edgesPass ? GeneralTestScreen::pass : GeneralTestScreen::fail;
    if (!edgesPass) return result;
  }
  result.passes = true;
  result.volume = screen.volume;
  result.indexedLines = &screen.indexedLines;
  return result;
}

// The volume is written only once the checks before it pass.
constexpr float volumeNotReached = -1.0f;

// The next step of the test being recorded: the cell checked as without a
// kept test, and kept when it reached the volume limit.
StepCell recordedCellOfStep(Context& ctx, GeneralTestScreening& screening, ScreenedGeneralTest& test,
                            std::int32_t step, const QuadraticForm& form) {
  std::vector<GeneralTestScreen>& screens = ctx.search.triclinicGeneralTests.screens;
  CellParameters cell;
  cell.volume = volumeNotReached;
  StepCell result;
  result.passes = triclinicCellWithoutAngles(form, ctx.params.WAVE, ctx.params.CEM,
                                             ctx.state.adaptiveLimit, cell) != 0;
  result.volume = cell.volume;
  // Stopping at `maxScreens`, the capacity reserved at the start, keeps `push_back` from
  // reallocating, so `indexedLines` pointers handed out earlier stay valid.
  if (static_cast<long long>(screens.size()) >= ScreenedGeneralTests::maxScreens) {
    return result;  // full: the test covers the steps before this one
  }
  // Advanced even when no screen is stored, because a covered step without a screen is read back
  // as a failure.
  test.stepsCovered = step;
  if (!result.passes && cell.volume == volumeNotReached) return result;
  GeneralTestScreen screen;
  screen.step = step;
  screen.volume = cell.volume;
  // A volume above the limit sets neither value, as its edges were not judged. With volume 1200
  // and limit 1000 the screen is kept undecided: a later limit of 1100 still rejects it by volume,
  // while 1500 makes keptCellOfStep check the edges.
  if (result.passes) {
    screen.edges = GeneralTestScreen::pass;
  } else if (!(cell.volume > ctx.state.adaptiveLimit)) {
    screen.edges = GeneralTestScreen::fail;
  }
  screens.push_back(screen);
  ++test.count;
  screening.next = test.first + test.count;
  if (result.passes) result.indexedLines = &screens.back().indexedLines;
  return result;
}

}  // namespace

// Called before the first cellOfStep of a walk, which may also resume midway. If `test` stays -1,
// cellOfStep computes each cell and keeps nothing.
GeneralTestScreening startGeneralTestScreening(Context& ctx) {
  GeneralTestScreening screening;
  // The kept screens are those of the cell checks without angles.
  if (ctx.state.crystalSystem != triclinic) return screening;
  ScreenedGeneralTests& memory = ctx.search.triclinicGeneralTests;
  const std::int32_t step = ctx.search.triclinic.step;
  std::vector<std::int32_t> key = triclinicTestKey(ctx);
  for (int i = 0; i < static_cast<int>(memory.tests.size()); ++i) {
    if (memory.tests[static_cast<size_t>(i)].key == key) screening.test = i;
  }
  if (screening.test < 0) {
    // A test is recorded from its first step only.
    if (step != 0 || static_cast<int>(memory.tests.size()) >= ScreenedGeneralTests::maxTests) {
      return screening;
    }
    if (memory.screens.capacity() == 0) memory.screens.reserve(ScreenedGeneralTests::maxScreens);
    ScreenedGeneralTest test;
    test.key = std::move(key);
    // The new test starts at the end of the shared vector, so from here on the test before it can
    // no longer grow.
    test.first = static_cast<long long>(memory.screens.size());
    memory.tests.push_back(std::move(test));
    screening.test = static_cast<int>(memory.tests.size()) - 1;
  }
  // Taken only after the `push_back` above, which may move the tests.
  const ScreenedGeneralTest& test = memory.tests[static_cast<size_t>(screening.test)];
  const auto begin = memory.screens.begin() + test.first;
  // The current step is already done, so the search wants the first screen strictly after it: with
  // screens at steps 3, 7 and 12 and step 7, `next` points to 12. A test just begun has an empty
  // range and gives `first`.
  const auto next = std::upper_bound(begin, begin + test.count, step,
                                     [](std::int32_t s, const GeneralTestScreen& screen) {
                                       return s < screen.step;
                                     });
  screening.next = next - memory.screens.begin();
  return screening;
}

StepCell cellOfStep(Context& ctx, GeneralTestScreening& screening, std::int32_t step,
                    const QuadraticForm& form) {
  ScreenedGeneralTests& memory = ctx.search.triclinicGeneralTests;
  if (screening.test >= 0) {
    ScreenedGeneralTest& test = memory.tests[static_cast<size_t>(screening.test)];
    if (step <= test.stepsCovered) return keptCellOfStep(ctx, screening, test, step, form);
    // Only the test whose screens end the vector may grow; appending for an earlier one would put
    // its screens inside another test's range.
    const bool last = test.first + test.count == static_cast<long long>(memory.screens.size());
    // A step further ahead is not recorded, since the skipped steps would then count as covered.
    if (step == test.stepsCovered + 1 && last) {
      return recordedCellOfStep(ctx, screening, test, step, form);
    }
  }
  // Outside the kept steps the cell is computed directly, and `indexedLines` stays null, so the
  // caller has nowhere to keep its count.
  CellParameters cell;
  StepCell result;
  result.passes = ctx.state.crystalSystem == triclinic
                      ? triclinicCellWithoutAngles(form, ctx.params.WAVE, ctx.params.CEM,
                                                   ctx.state.adaptiveLimit, cell) != 0
                      : cellFromQuadraticForm(form, ctx.params.WAVE, ctx.state.crystalSystem,
                                              ctx.params.CEM, ctx.state.adaptiveLimit, cell) != 0;
  result.volume = cell.volume;
  return result;
}

}  // namespace kavri
