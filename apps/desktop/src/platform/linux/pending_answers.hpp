#pragma once
// The requests a helper program has not answered yet, and the reader thread that routes its
// answers to them by request id: shared by the speech-synthesis helper and the speech
// recognizer. A request whose helper has ended gets "no answer" at once, never a wait.

#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <variant>

#include "base/unicode_space.hpp"
#include "platform/linux/pipe_lines.hpp"

namespace mirevast::platform {

template <typename Answer>
class PendingAnswers {
 public:
  using Reply = std::optional<Answer>;  // none: no answer will come

  // None when the helper has ended already.
  std::optional<std::future<Reply>> expect(std::uint64_t id) {
    const std::lock_guard lock(mutex_);
    if (closed_) {
      return std::nullopt;
    }
    std::promise<Reply> slot;
    auto future = slot.get_future();
    waiting_.emplace(id, std::move(slot));
    return future;
  }

  bool closed() {
    const std::lock_guard lock(mutex_);
    return closed_;
  }

  void forget(std::uint64_t id) {
    const std::lock_guard lock(mutex_);
    waiting_.erase(id);
  }

  void deliver(std::uint64_t id, Answer answer) {
    const std::lock_guard lock(mutex_);
    if (auto slot = waiting_.extract(id)) {
      slot.mapped().set_value(std::move(answer));
    }
  }

  // The helper's output has ended: everyone waiting hears that no answer comes.
  void close() {
    const std::lock_guard lock(mutex_);
    closed_ = true;
    for (auto& [id, slot] : waiting_) {
      slot.set_value(std::nullopt);
    }
    waiting_.clear();
  }

 private:
  std::mutex mutex_;
  std::map<std::uint64_t, std::promise<Reply>> waiting_;
  bool closed_ = false;
};

// The reader thread's body: each line the helper writes, read by `parse` (an answer and its id,
// or none for a line to drop), goes to its request; at the end of the output every waiting
// request is told.
template <typename Answer, typename Parse>
void route_answers(std::unique_ptr<PipeLines> output,
                   std::shared_ptr<PendingAnswers<Answer>> pending, Parse parse) {
  for (;;) {
    auto read = output->next();
    const auto* line = std::get_if<PipeLines::Line>(&read);
    if (line == nullptr) {
      break;
    }
    if (auto answer = parse(base::trim_white_space(line->text))) {
      const std::uint64_t id = answer->request_id;
      pending->deliver(id, std::move(*answer));
    }
  }
  pending->close();
}

// Another thread's body: what the helper writes on its standard error goes to the debug log
// under `target`, so that pipe never fills.
void log_helper_errors(std::unique_ptr<PipeLines> errors, std::string_view target,
                       std::string_view helper);

}  // namespace mirevast::platform
