#pragma once
// One answer streamed to the page: every received piece goes through the marker filter and
// out as a "token" as soon as it may be shown, and the whole text as received is kept for
// storage (where it is cleaned once more as a whole).

#include <string>
#include <string_view>

#include "assistant/chat/chat_event_sink.hpp"

namespace mirevast::chat {

// What an answer that broke off is marked with, and what is said when nothing had come.
inline constexpr std::string_view kInterruptedNote =
    "\n\n_(Diese Antwort wurde unterbrochen und ist unvollständig.)_";
inline constexpr std::string_view kInterruptedAnswer = "Die Antwort wurde unterbrochen.";

// Whether a stored answer is one that broke off: it carries the note (the checks may have added
// their own notes after it).
bool is_cut_off_answer(std::string_view content);

class StreamedReply {
 public:
  explicit StreamedReply(const ChatEventSink& sink) : sink_(sink) {}

  void receive(std::string_view piece);
  // The stream ended (or was stopped): shows what is still held back, once.
  void finish();

  // Every piece as received, markers and all.
  const std::string& text() const { return text_; }
  // What the page was sent: what a stopped answer keeps.
  const std::string& shown() const { return shown_; }

 private:
  void show(const std::string& visible);

  const ChatEventSink& sink_;
  std::string text_;
  std::string shown_;
  std::string held_;
};

}  // namespace mirevast::chat
