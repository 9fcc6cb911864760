#pragma once
// Several reads of one brain command at once: each runs on a thread of its own, the results
// are taken in the order the reads were listed, and the first failure in that order fails the
// whole, so that a command answers the same for the same data however its requests race.

#include <future>
#include <utility>
#include <vector>

#include "domains/brain/brain_cloud.hpp"

namespace mirevast::brain {

template <typename T, typename Read>
BrainResult<std::vector<T>> read_all(std::size_t count, Read read) {
  std::vector<std::future<BrainResult<T>>> running;
  running.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    running.push_back(std::async(std::launch::async, read, i));
  }
  std::vector<T> results;
  results.reserve(count);
  std::optional<BrainGraphError> failure;
  for (auto& future : running) {
    auto result = future.get();
    if (!result && !failure) {
      failure = std::move(result.error());
    } else if (result && !failure) {
      results.push_back(std::move(*result));
    }
  }
  if (failure) {
    return std::unexpected(std::move(*failure));
  }
  return results;
}

}  // namespace mirevast::brain
