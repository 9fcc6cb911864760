#pragma once
// Several reads of the brain graph at once: each runs on a thread of its own and the results
// are taken in the order the reads were listed, however their requests race. A brain command
// fails on the first failure in that order; a chat turn keeps every answer and goes on without
// the failed ones.

#include <future>
#include <utility>
#include <vector>

#include "domains/brain/brain_cloud.hpp"

namespace mirevast::brain {

// Every read's own result, in list order.
template <typename T, typename Read>
std::vector<BrainResult<T>> read_each(std::size_t count, Read read) {
  std::vector<std::future<BrainResult<T>>> running;
  running.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    running.push_back(std::async(std::launch::async, read, i));
  }
  std::vector<BrainResult<T>> results;
  results.reserve(count);
  for (auto& future : running) {
    results.push_back(future.get());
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
