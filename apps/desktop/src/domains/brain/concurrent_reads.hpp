#pragma once
// Several reads of the brain graph at once, a few at a time: each of kReadsAtOnce threads takes
// the next read of the list until none is left, and the results are taken in the order the
// reads were listed, however their requests race. One thread a read would hold twenty
// connections to the backend for the twenty hubs, more than a server keeps serving at once,
// while a few kept busy reuse theirs. A brain command fails on the first failure in list order;
// a chat turn keeps every answer and goes on without the failed ones.

#include <algorithm>
#include <atomic>
#include <future>
#include <optional>
#include <utility>
#include <vector>

#include "domains/brain/brain_cloud.hpp"

namespace mirevast::brain {

inline constexpr std::size_t kReadsAtOnce = 6;

// Every read's own result, in list order.
template <typename T, typename Read>
std::vector<BrainResult<T>> read_each(std::size_t count, Read read) {
  std::vector<std::optional<BrainResult<T>>> answered(count);
  std::atomic<std::size_t> next{0};
  const auto take_reads = [&] {
    for (std::size_t i = next++; i < count; i = next++) {
      answered[i].emplace(read(i));
    }
  };
  std::vector<std::future<void>> workers;
  for (std::size_t i = 0; i < std::min(count, kReadsAtOnce); ++i) {
    workers.push_back(std::async(std::launch::async, take_reads));
  }
  for (auto& worker : workers) {
    worker.get();
  }
  std::vector<BrainResult<T>> results;
  results.reserve(count);
  for (auto& result : answered) {
    results.push_back(std::move(*result));
  }
  return results;
}

template <typename T, typename Read>
BrainResult<std::vector<T>> read_all(std::size_t count, Read read) {
  std::vector<T> results;
  results.reserve(count);
  for (BrainResult<T>& result : read_each<T>(count, std::move(read))) {
    if (!result) {
      return std::unexpected(std::move(result.error()));
    }
    results.push_back(std::move(*result));
  }
  return results;
}

}  // namespace mirevast::brain
