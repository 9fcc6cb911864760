#include "cloud/ai_chat_stream.hpp"

#include <algorithm>

#include "base/json_parse.hpp"
#include "cloud/function_post.hpp"
#include "cloud/hosted_request.hpp"
#include "logging/logging.hpp"
#include "net/body_limits.hpp"
#include "net/ndjson_reader.hpp"

namespace mirevast::cloud {

namespace {

constexpr std::string_view kTarget = "mirevast::cloud::ai_chat_stream";
constexpr std::string_view kChatPath = "/ai-chat";
constexpr std::string_view kErrorFallback = "Die Antwort wurde unterbrochen.";

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using ReadErrorKind = CloudChatError::Kind;

CloudChatError unreachable_chat(std::string detail) {
  return CloudChatError{ReadErrorKind::unreachable, std::move(detail)};
}

std::optional<std::string> string_member(const Json& object, const char* name) {
  const auto found = object.find(name);
  if (found == object.end() || !found->is_string()) {
    return std::nullopt;
  }
  return found->get<std::string>();
}

std::optional<HostedChatEvent> read_event(const Json& line, std::string_view type) {
  if (type == "delta") {
    auto text = string_member(line, "text");
    if (!text || text->empty()) {
      return std::nullopt;
    }
    return hosted_event::Delta{std::move(*text)};
  }
  if (type == "tool_use") {
    auto id = string_member(line, "id");
    auto name = string_member(line, "name");
    if (!id || !name) {
      return std::nullopt;
    }
    const auto input = line.find("input");
    return hosted_event::ToolUse{std::move(*id), std::move(*name),
                                 input == line.end() ? Json::object() : *input};
  }
  if (type == "done") {
    const auto usage = line.find("usage");
    const auto complete = line.find("complete");
    return hosted_event::Done{
        usage == line.end() ? std::nullopt : usage_from_value(*usage),
        complete == line.end() || !complete->is_boolean() || complete->get<bool>(),
        string_member(line, "stopReason")};
  }
  if (type == "error") {
    return hosted_event::Error{string_member(line, "error").value_or(std::string(kErrorFallback))};
  }
  return std::nullopt;
}

bool ends_stream(const HostedChatEvent& event) {
  return std::holds_alternative<hosted_event::Done>(event) ||
         std::holds_alternative<hosted_event::Error>(event);
}

// Visible ASCII and tabs only; anything else counts as no content type at all.
std::optional<std::string_view> readable_content_type(std::optional<std::string_view> value) {
  if (value &&
      std::ranges::all_of(*value, [](char c) { return c == '\t' || (c >= 32 && c <= 126); })) {
    return value;
  }
  return std::nullopt;
}

std::expected<net::HttpStream, CloudChatError> open_chat(const HostedChatRequest& chat) {
  if (!functions_configured(chat.settings)) {
    return std::unexpected(CloudChatError{ReadErrorKind::not_configured});
  }
  HostedRequest request;
  request.method = "POST";
  request.path = std::string(kChatPath);
  request.access_token.emplace(chat.access_token);
  request.json_body =
      hosted_chat_request_body(chat.model, chat.messages, chat.tools, chat.run_id).dump();
  request.body_limit = net::kAnswerStreamLimit;
  auto stream = open_hosted(chat.settings.functions_base_url, chat.settings.supabase_anon_key,
                            request, chat.client);
  if (!stream) {
    // The bearer token never crosses a network in the clear.
    if (stream.error().kind == CloudError::Kind::insecure_address) {
      return std::unexpected(CloudChatError{ReadErrorKind::insecure_address});
    }
    return std::unexpected(unreachable_chat(std::move(stream.error().detail)));
  }
  return std::move(*stream);
}

class StreamReader {
 public:
  StreamReader(net::HttpStream& stream, const HostedChatLimits& limits,
               const HostedChatHandler& on_event, const HostedChatStopCheck& stop)
      : stream_(stream), limits_(limits), on_event_(on_event), stop_(stop) {}

  std::expected<StreamOutcome, CloudChatError> read() {
    const auto started = Clock::now();
    while (true) {
      if (Clock::now() - started >= limits_.total) {
        return std::unexpected(cut_off_reply(kReplyTooSlow));
      }
      MIREVAST_TRY(const std::optional<StreamOutcome> ended, next_piece());
      if (ended) {
        return *ended;
      }
    }
  }

 private:
  // Waits for the next piece and hands its lines on; an outcome once the reading is over.
  std::expected<std::optional<StreamOutcome>, CloudChatError> next_piece() {
    Clock::duration idle{};
    while (true) {
      if (stop_ && stop_()) {
        return streamed(true);
      }
      const auto remaining = limits_.stall - idle;
      if (remaining <= Clock::duration::zero()) {
        logging::warn(kTarget, "reply stream stalled; ending the turn instead of waiting",
                      {{"idle_ms", std::to_string(limits_.stall.count())}});
        return std::unexpected(cut_off_reply(kReplyStalled));
      }
      const auto waited_from = Clock::now();
      auto got = stream_.next_chunk_within(
          std::min(std::chrono::duration_cast<milliseconds>(remaining), limits_.slice));
      if (!got) {
        return std::unexpected(unreachable_chat(std::move(got.error().message)));
      }
      switch (got->kind) {
        case net::BodyWait::Kind::quiet:
          idle += Clock::now() - waited_from;
          continue;
        case net::BodyWait::Kind::piece:
          lines_.feed(got->piece);
          return hand_on_lines();
        case net::BodyWait::Kind::ended:
          lines_.finish();
          return at_end();
      }
    }
  }

  std::expected<std::optional<StreamOutcome>, CloudChatError> hand_on_lines() {
    while (const auto line = lines_.next()) {
      const auto event = parse_hosted_chat_event(*line);
      if (!event) {
        continue;
      }
      const bool go_on = on_event_(*event);
      if (ends_stream(*event)) {
        return streamed(false);
      }
      if (!go_on) {
        return streamed(true);
      }
    }
    if (lines_.overflowed()) {
      return std::unexpected(CloudChatError{ReadErrorKind::unexpected_response,
                                            "a line of the reply stream is too long"});
    }
    return std::nullopt;
  }

  std::expected<std::optional<StreamOutcome>, CloudChatError> at_end() {
    MIREVAST_TRY(const std::optional<StreamOutcome> ended, hand_on_lines());
    if (ended && !ended->stopped) {
      return ended;
    }
    return StreamOutcome{StreamOutcome::Kind::broken};
  }

  static std::optional<StreamOutcome> streamed(bool stopped) {
    return StreamOutcome{StreamOutcome::Kind::streamed, stopped};
  }

  net::HttpStream& stream_;
  const HostedChatLimits& limits_;
  const HostedChatHandler& on_event_;
  const HostedChatStopCheck& stop_;
  net::NdjsonReader lines_;
};

}  // namespace

std::optional<HostedChatEvent> parse_hosted_chat_event(std::string_view line) {
  auto parsed = base::parse_json(line);
  if (!parsed || !parsed->is_object()) {
    return std::nullopt;
  }
  const auto type = string_member(*parsed, "type");
  if (!type) {
    return std::nullopt;
  }
  return read_event(*parsed, *type);
}

bool is_ndjson_content_type(std::optional<std::string_view> value) {
  if (!value) {
    return false;
  }
  std::string lower(*value);
  std::ranges::transform(lower, lower.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return lower.find("ndjson") != std::string::npos;
}

std::expected<StreamOutcome, CloudChatError> stream_hosted_chat(const HostedChatRequest& request,
                                                                const HostedChatHandler& on_event,
                                                                const HostedChatStopCheck& stop) {
  MIREVAST_TRY(net::HttpStream stream, open_chat(request));
  const int status = stream.status();
  if (status == 200 &&
      is_ndjson_content_type(readable_content_type(stream.header("Content-Type")))) {
    return StreamReader(stream, request.limits, on_event, stop).read();
  }
  auto body = stream.read_to_string();
  if (!body) {
    return std::unexpected(unreachable_chat(std::move(body.error().message)));
  }
  MIREVAST_TRY(BufferedReply whole, parse_chat_response(static_cast<std::uint16_t>(status), *body));
  return StreamOutcome{StreamOutcome::Kind::buffered, false, std::move(whole.reply),
                       std::move(whole.usage)};
}

}  // namespace mirevast::cloud
