#pragma once
// A local model server on 127.0.0.1 as the chat's local provider reaches it: /api/tags names one
// model, and every /api/chat streams one set answer as newline-delimited JSON, a piece a line at a
// set pace, then its closing line. It tells when the last answer's first and last pieces went
// out, so that a figure can be read over the span the answer streamed.

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace mirevast::testing {

class LocalHttpServer;

class StreamingModel {
 public:
  using Clock = std::chrono::steady_clock;

  // Each piece follows the one before after `pace`; the first comes `pace` after the request.
  StreamingModel(std::string model, std::vector<std::string> pieces,
                 std::chrono::milliseconds pace);
  ~StreamingModel();
  StreamingModel(const StreamingModel&) = delete;
  StreamingModel& operator=(const StreamingModel&) = delete;

  // The address the program is pointed at (MIREVAST_OLLAMA_URL).
  std::string url() const;
  const std::string& model() const { return model_; }
  int chats() const;
  // When the last answer's first piece and its closing line were sent; nothing before.
  std::optional<Clock::time_point> first_piece_at() const;
  std::optional<Clock::time_point> ended_at() const;

 private:
  std::string model_;
  std::vector<std::string> pieces_;
  std::chrono::milliseconds pace_;
  mutable std::mutex mutex_;
  int chats_ = 0;
  std::optional<Clock::time_point> first_piece_at_;
  std::optional<Clock::time_point> ended_at_;
  std::unique_ptr<LocalHttpServer> server_;
};

// `words` words of running German text, as a model's answer reads; each piece is a word with the
// blank before it.
std::vector<std::string> answer_words(int words);

}  // namespace mirevast::testing
