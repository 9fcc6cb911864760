/*
 * Plays a scripted chat function: each request selects one round of the script, which goes out as
 * a single body or as a stream of JSON lines with delays. The round follows from the conversation
 * in the request, not from a counter, so repeating a request repeats its answer. The free
 * functions build the lines and scripts that a test passes in.
 */
#include "support/hosted/ai_chat_function.hpp"

#include <algorithm>
#include <thread>

namespace mirevast::testing {

namespace {

constexpr std::string_view kChatPath = "/functions/v1/ai-chat";

// A body without a message list counts as 0 and so selects the first round.
std::size_t assistant_entries(const Json& body) {
  if (!body.is_object() || !body.contains("messages") || !body["messages"].is_array()) {
    return 0;
  }
  return static_cast<std::size_t>(std::ranges::count_if(body["messages"], [](const Json& message) {
    return message.is_object() && message.value("role", "") == "assistant";
  }));
}

// Waits in short steps, so that a client that went away ends the wait.
bool wait_while_connected(httplib::DataSink& sink, std::chrono::milliseconds delay) {
  const auto until = std::chrono::steady_clock::now() + delay;
  while (std::chrono::steady_clock::now() < until) {
    if (!sink.is_writable()) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Checked even after a delay of zero, where the loop does not run.
  return sink.is_writable();
}

HostedReply streamed(const AiChatScript& script) {
  HostedReply reply{script.status, {}, script.content_type};
  // The lines are copied into the callback because it runs after answer() has returned and its
  // local script is gone.
  reply.stream = [lines = script.lines](httplib::DataSink& sink) {
    for (const AiChatLine& line : lines) {
      if (!wait_while_connected(sink, line.delay)) {
        return false;
      }
      // Without the line feed the next text joins this one, so a test can split a JSON line over
      // several writes or leave the last one unended.
      const std::string text = line.line_feed ? line.text + "\n" : line.text;
      if (!sink.write(text.data(), text.size())) {
        return false;
      }
    }
    return true;
  };
  return reply;
}

}  // namespace

AiChatLine delta_line(std::string_view text, std::chrono::milliseconds delay) {
  return {Json{{"type", "delta"}, {"text", text}}.dump(), delay};
}

AiChatLine tool_use_line(std::string_view id, std::string_view name, const Json& input) {
  return {Json{{"type", "tool_use"}, {"id", id}, {"name", name}, {"input", input}}.dump()};
}

AiChatLine done_line(const Json& extra) {
  Json line{{"type", "done"}};
  // Members of extra win over those already there, so a "type" in it would replace "done".
  line.update(extra);
  return {line.dump()};
}

AiChatLine error_line(std::string_view message) {
  return {Json{{"type", "error"}, {"error", message}}.dump()};
}

AiChatScript streamed_reply(const std::vector<std::string>& texts) {
  AiChatScript script;
  for (const std::string& text : texts) {
    script.lines.push_back(delta_line(text));
  }
  script.lines.push_back(done_line());
  return script;
}

AiChatScript body_reply(int status, const Json& body) {
  // A set body makes answer() send it whole and ignore the lines.
  return {.status = status, .content_type = "application/json", .body = body.dump()};
}

std::shared_ptr<AiChatFunction> AiChatFunction::serve(HostedBackend& backend) {
  auto function = std::make_shared<AiChatFunction>();
  backend.on_function("ai-chat",
                      [function](const HostedCall& call) { return function->answer(call); });
  return function;
}

void AiChatFunction::script(std::vector<AiChatScript> rounds) {
  std::lock_guard lock(mutex_);
  rounds_ = std::move(rounds);
}

HostedReply AiChatFunction::answer(const HostedCall& call) {
  AiChatScript script;
  {
    std::lock_guard lock(mutex_);
    // With two rounds, a request with no assistant message gets round 0, one with a single such
    // message round 1, and later ones stay at round 1. At least one round is needed, as at()
    // throws on an empty list.
    script = rounds_.at(std::min(assistant_entries(call.body), rounds_.size() - 1));
  }
  if (script.body) {
    return {script.status, *script.body, script.content_type};
  }
  // Sent outside the lock, so delays between lines do not block script() or other calls.
  return streamed(script);
}

std::vector<Json> ai_chat_bodies(const HostedBackend& backend) {
  std::vector<Json> bodies;
  for (const LoggedRequest& request : backend.requests()) {
    if (request.path() == kChatPath) {
      // A body that is not JSON still takes its place in the list, as a discarded value, so
      // positions match the order of the requests.
      bodies.push_back(Json::parse(request.body, nullptr, false));
    }
  }
  return bodies;
}

}  // namespace mirevast::testing
