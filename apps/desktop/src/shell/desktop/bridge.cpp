#include "shell/desktop/bridge.hpp"

#include <utility>

#include "base/json_parse.hpp"
#include "base/json_text.hpp"
#include "logging/logging.hpp"
#include "shell/argument_stream.hpp"
#include "shell/command_arguments.hpp"
#include "shell/desktop/app_config.hpp"
#include "shell/desktop/app_origin.hpp"
#include "shell/desktop/builtin_commands.hpp"
#include "shell/desktop/builtin_permissions.hpp"
#include "shell/desktop/main_loop.hpp"
#include "shell/desktop/native_dialogs.hpp"
#include "shell/desktop/updater_commands.hpp"

namespace mirevast::shell {

namespace {

constexpr std::string_view kTarget = "mirevast::shell::desktop::bridge";
constexpr const char* kHandlerName = "mirevast";

class PageChannel : public runtime::Channel {
 public:
  PageChannel(std::shared_ptr<PageEvents> events, Json id)
      : events_(std::move(events)), id_(std::move(id)) {}
  void send(const Json& message) override { events_->send_channel(id_, message); }

 private:
  std::shared_ptr<PageEvents> events_;
  Json id_;
};

// One pending reply; the JavaScript context and the reply live until it is answered.
class PendingReply {
 public:
  PendingReply(JSCContext* context, WebKitScriptMessageReply* reply)
      : context_(JSC_CONTEXT(g_object_ref(context))),
        reply_(webkit_script_message_reply_ref(reply)) {}
  ~PendingReply() {
    webkit_script_message_reply_unref(reply_);
    g_object_unref(context_);
  }
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;

  void answer(const Json& body) {
    answer_text(body.dump(-1, ' ', false, Json::error_handler_t::replace));
  }

  void answer_text(const std::string& text) {
    JSCValue* value = jsc_value_new_from_json(context_, text.c_str());
    webkit_script_message_reply_return_value(reply_, value);
    g_object_unref(value);
  }

 private:
  JSCContext* context_;
  WebKitScriptMessageReply* reply_;
};

Json success(Json value) {
  return Json{{"ok", true}, {"value", std::move(value)}};
}

Json failure(Json error) {
  return Json{{"ok", false}, {"error", std::move(error)}};
}

// The reply's text; a value written ahead goes into it as it is.
std::string outcome_body(commands::Outcome outcome) {
  if (outcome && base::is_prewritten_json(*outcome)) {
    return R"({"ok":true,"value":)" + base::json_text_of(*outcome) + "}";
  }
  const Json body = outcome ? success(std::move(*outcome)) : failure(outcome.error().value);
  return body.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// An answer that arrives on another thread goes to the page from the main thread.
std::function<void(commands::Outcome)> answer_later(std::shared_ptr<PendingReply> reply) {
  return [reply = std::move(reply)](commands::Outcome outcome) {
    post_to_main([reply, body = outcome_body(std::move(outcome))] { reply->answer_text(body); });
  };
}

void dispatch_own_command(BridgeTarget& target, const std::string& name, Json args,
                          std::optional<commands::ByteArgument> bytes,
                          std::shared_ptr<PendingReply> reply) {
  commands::Call call;
  call.name = name;
  call.args = std::move(args);
  call.byte_argument = std::move(bytes);
  call.state = target.app->state.get();
  call.caller_gone = target.events->page_gone_flag();
  call.channels = [events = target.events](const Json& id) -> std::shared_ptr<runtime::Channel> {
    if (!id.is_number_integer() && !id.is_string()) {
      return nullptr;
    }
    return std::make_shared<PageChannel>(events, id);
  };
  bool handled = commands::dispatch_command(target.app->registry, *target.app->tasks,
                                            std::move(call), answer_later(reply));
  if (!handled) {
    reply->answer(failure(commands::not_found_text(name)));
  }
}

void handle_built_in(const BridgeTarget& target, const std::string& name, const Json& args,
                     const std::shared_ptr<PendingReply>& reply) {
  if (!built_in_allowed(name, kMainWindow, true)) {
    reply->answer(failure("Nicht erlaubt: " + name));
  } else if (is_dialog_command(name)) {
    run_dialog_command(target.window, name, args, [reply](commands::Outcome outcome) {
      reply->answer_text(outcome_body(std::move(outcome)));
    });
  } else if (is_updater_command(name)) {
    run_updater_command(name, args, target.events, answer_later(reply));
  } else {
    reply->answer_text(outcome_body(run_built_in(target.window, name, args)));
  }
}

// The page's message, and a file's bytes when its arguments' reader took them apart.
struct PageMessage {
  Json message;
  std::optional<commands::ByteArgument> bytes;
};

// Where a call's bytes are staged; none before the start-up has built the state.
std::filesystem::path data_folder(const BridgeTarget& target) {
  return target.app != nullptr ? target.app->state->data_dir : std::filesystem::path();
}

// {"feed":"<call>","part":"<text>"}: one more piece of a call's arguments.
void answer_feed(BridgeTarget& target, const Json& message, PendingReply& reply) {
  const Json& call = message["feed"];
  const auto part = message.find("part");
  if (!call.is_string() || part == message.end() || !part->is_string()) {
    reply.answer(failure("Unbekannte Nachricht an das Programm."));
    return;
  }
  auto fed = target.fed.feed(call.get_ref<const std::string&>(),
                             part->get_ref<const std::string&>(), data_folder(target));
  reply.answer(fed ? success(nullptr) : failure(std::move(fed).error()));
}

// {"cmd":"<name>","fed":"<call>"}: the arguments are the pieces fed before.
std::expected<void, std::string> take_fed_arguments(BridgeTarget& target, PageMessage& page) {
  const Json& call = page.message["fed"];
  if (!call.is_string()) {
    return std::unexpected("Unbekannte Nachricht an das Programm.");
  }
  auto args = target.fed.finish(call.get_ref<const std::string&>());
  if (!args) {
    return std::unexpected(std::move(args).error());
  }
  page.message["args"] = std::move(args->args);
  page.bytes = std::move(args->bytes);
  return {};
}

void handle_message(BridgeTarget& target, PageMessage page,
                    const std::shared_ptr<PendingReply>& reply) {
  Json& message = page.message;
  if (message.contains("listen") && message["listen"].is_string()) {
    target.events->page_listens(message["listen"].get<std::string>());
    reply->answer(success(nullptr));
    return;
  }
  if (message.contains("feed")) {
    answer_feed(target, message, *reply);
    return;
  }
  if (!message.contains("cmd") || !message["cmd"].is_string()) {
    reply->answer(failure("Unbekannte Nachricht an das Programm."));
    return;
  }
  std::string name = message["cmd"].get<std::string>();
  if (message.contains("fed")) {
    if (auto taken = take_fed_arguments(target, page); !taken) {
      reply->answer(failure(std::move(taken).error()));
      return;
    }
  }
  // Moved, not copied: the arguments may hold a file's bytes.
  Json args = message.contains("args") ? std::move(message["args"]) : Json::object();
  if (!args.is_object()) {
    reply->answer(failure("Die Argumente müssen ein JSON-Objekt sein."));
    return;
  }
  if (is_built_in(name)) {
    handle_built_in(target, name, args, reply);
    return;
  }
  if (target.app == nullptr && page.bytes) {
    // Nowhere to stage a file's bytes before the start has made the data folder ready.
    reply->answer(failure("Das Programm startet noch."));
    return;
  }
  if (target.app == nullptr) {
    target.held.push_back([&target, name, args = std::make_shared<Json>(std::move(args)), reply] {
      dispatch_own_command(target, name, std::move(*args), std::nullopt, reply);
    });
    return;
  }
  dispatch_own_command(target, name, std::move(args), std::move(page.bytes), reply);
}

// The page's message as JSON, or the German text that refuses it. The message wraps the
// command's arguments in one level of its own, which the arguments' depth does not pay for.
std::expected<Json, std::string> read_whole_message(std::string_view text) {
  auto message = base::parse_json(text, {.max_depth = base::kMaxJsonDepth + 1});
  if (!message && message.error().kind == base::JsonParseError::Kind::too_deep) {
    return std::unexpected(too_deep_text());
  }
  if (!message || !message->is_object()) {
    return std::unexpected("Unbekannte Nachricht an das Programm.");
  }
  return std::move(*message);
}

// The page writes a command as {"cmd":"<name>","args":<arguments>}. In that shape the
// arguments go through the streaming reader, so a file's numbers land in its staged file, never
// in a tree of numbers that costs many times the file. Any other message is read whole.
std::optional<std::pair<std::string_view, std::string_view>> page_command(std::string_view text) {
  constexpr std::string_view kHead = R"({"cmd":")";
  constexpr std::string_view kArgs = R"(","args":)";
  if (!text.starts_with(kHead) || !text.ends_with('}')) {
    return std::nullopt;
  }
  const std::size_t name_end = text.find('"', kHead.size());
  if (name_end == std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view name = text.substr(kHead.size(), name_end - kHead.size());
  if (name.find('\\') != std::string_view::npos || text.substr(name_end, kArgs.size()) != kArgs) {
    return std::nullopt;
  }
  const std::size_t args_start = name_end + kArgs.size();
  return std::pair{name, text.substr(args_start, text.size() - 1 - args_start)};
}

std::expected<PageMessage, std::string> read_message(const BridgeTarget& target,
                                                     std::string_view text) {
  if (const auto command = page_command(text)) {
    auto args = read_call_arguments(command->second, data_folder(target));
    if (!args) {
      return std::unexpected(std::move(args).error());
    }
    return PageMessage{Json{{"cmd", command->first}, {"args", std::move(args->args)}},
                       std::move(args->bytes)};
  }
  auto message = read_whole_message(text);
  if (!message) {
    return std::unexpected(std::move(message).error());
  }
  return PageMessage{std::move(*message), std::nullopt};
}

using MessageText = std::unique_ptr<gchar, decltype(&g_free)>;

// Read and handled on the main loop, where the window's own services live.
void read_and_handle(BridgeTarget& target, std::string_view text,
                     const std::shared_ptr<PendingReply>& reply) {
  auto message = read_message(target, text);
  if (!message) {
    reply->answer(failure(std::move(message).error()));
    return;
  }
  handle_message(target, std::move(*message), reply);
}

// A message this long carries a file: it is read on the blocking pool, and only the reading's
// outcome comes back to the main loop, so the window keeps drawing meanwhile.
constexpr std::size_t kReadAside = 1024 * 1024;

void read_aside(BridgeTarget& target, std::shared_ptr<MessageText> text,
                std::shared_ptr<PendingReply> reply) {
  target.app->tasks->spawn_blocking([&target, text = std::move(text), reply = std::move(reply)] {
    auto message = std::make_shared<std::expected<PageMessage, std::string>>(
        read_message(target, text->get()));
    text->reset();
    post_to_main([&target, message, reply] {
      if (!*message) {
        reply->answer(failure(std::move(*message).error()));
        return;
      }
      handle_message(target, std::move(**message), reply);
    });
  });
}

gboolean on_script_message(WebKitUserContentManager*, JSCValue* value,
                           WebKitScriptMessageReply* reply, gpointer data) {
  auto& target = *static_cast<BridgeTarget*>(data);
  auto pending = std::make_shared<PendingReply>(jsc_value_get_context(value), reply);
  const char* uri = webkit_web_view_get_uri(target.view);
  if (uri == nullptr || !is_app_origin(uri)) {
    logging::warn(kTarget, "refused a bridge call from a foreign origin",
                  {{"origin", uri == nullptr ? "" : uri}});
    pending->answer(failure("Die Verbindung zum Programm wurde abgelehnt."));
    return TRUE;
  }
  // The page sends its message as JSON text; the copy is the one step taken here for any size.
  if (!jsc_value_is_string(value)) {
    pending->answer(failure("Unbekannte Nachricht an das Programm."));
    return TRUE;
  }
  auto text = std::make_shared<MessageText>(jsc_value_to_string(value), &g_free);
  const std::string_view view(text->get() == nullptr ? "" : text->get());
  if (view.size() >= kReadAside && target.app != nullptr) {
    read_aside(target, std::move(text), std::move(pending));
  } else {
    read_and_handle(target, view, pending);
  }
  return TRUE;
}

}  // namespace

void start_bridge(BridgeTarget& target, app::App* app) {
  target.app = app;
  for (auto& call : std::exchange(target.held, {})) {
    call();
  }
}

void install_bridge(WebKitUserContentManager* manager, BridgeTarget* target) {
  g_signal_connect(manager, "script-message-with-reply-received::mirevast",
                   G_CALLBACK(on_script_message), target);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kHandlerName,
                                                                         nullptr);
}

}  // namespace mirevast::shell
