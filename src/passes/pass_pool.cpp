// Independent search passes run side by side on a pool of threads, their results in the order given.
#include "passes/pass_pool.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace kavri::passes {

std::vector<SearchPassResult> runPassJobs(const std::vector<PassJob>& jobs, const SearchSwitches& switches,
                                          int threads, const std::function<void()>& finished) {
  std::vector<SearchPassResult> results(jobs.size());
  std::atomic<std::size_t> next{0};
  std::mutex report;
  // Each search has its own context; the jobs share nothing but the queue.
  const auto work = [&] {
    for (std::size_t i = next++; i < jobs.size(); i = next++) {
      results[i] = runSearchPass(jobs[i].dataSetText, jobs[i].files, switches, jobs[i].console);
      if (finished) {
        const std::lock_guard<std::mutex> lock(report);
        finished();
      }
    }
  };
  const int workers = std::clamp<int>(threads, 1, static_cast<int>(std::max<std::size_t>(1, jobs.size())));
  std::vector<std::thread> pool;
  for (int w = 1; w < workers; ++w) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  return results;
}

}  // namespace kavri::passes
