#include "shell/serve_mode.hpp"

#include <cstdio>
#include <future>
#include <string>

#include <httplib.h>

#include "app/startup.hpp"
#include "logging/logging.hpp"
#include "shell/bridge_guard.hpp"
#include "shell/embedded_files.hpp"
#include "shell/event_hub.hpp"
#include "shell/front_end_requests.hpp"

namespace mirevast::shell {

namespace {

constexpr std::string_view kTarget = "mirevast::shell::serve";
constexpr std::size_t kMaxRequestBody = 16 * 1024 * 1024;
constexpr const char* kJson = "application/json";

class HubEvents : public runtime::EventSink {
 public:
  explicit HubEvents(EventHub& hub) : hub_(hub) {}
  void emit(std::string_view name, const Json& payload) override {
    hub_.publish(Json{{"kind", "event"}, {"name", name}, {"payload", payload}}.dump());
  }

 private:
  EventHub& hub_;
};

// A channel travels as {"channel": <id>} chosen by the page; its messages go out on the
// event stream tagged with that id.
class HubChannel : public commands::Channel {
 public:
  HubChannel(EventHub& hub, Json id) : hub_(hub), id_(std::move(id)) {}
  void send(const Json& message) override {
    hub_.publish(Json{{"kind", "channel"}, {"id", id_}, {"message", message}}.dump());
  }

 private:
  EventHub& hub_;
  Json id_;
};

bool guard_request(const BridgeGuard& guard, const httplib::Request& req, httplib::Response& res,
                   bool needs_token) {
  std::optional<std::string> origin;
  if (req.has_header("Origin")) {
    origin = req.get_header_value("Origin");
  }
  Verdict verdict = guard.check_origin(req.get_header_value("Host"), origin);
  if (verdict == Verdict::allowed && needs_token) {
    verdict = guard.check_token(req.get_header_value("Authorization"));
  }
  if (verdict == Verdict::allowed) {
    return true;
  }
  res.status = verdict == Verdict::unauthorized ? 401 : 403;
  return false;
}

void answer_bridge_call(app::App& app, EventHub& hub, const httplib::Request& req,
                        httplib::Response& res) {
  std::string name = req.matches[1];
  Json args = req.body.empty() ? Json::object() : Json::parse(req.body, nullptr, false);
  if (args.is_discarded() || !args.is_object()) {
    res.status = 400;
    res.set_content(Json("Die Argumente müssen ein JSON-Objekt sein.").dump(), kJson);
    return;
  }
  commands::Call call;
  call.name = name;
  call.args = std::move(args);
  call.state = app.state.get();
  call.channels = [&hub](const Json& id) -> std::shared_ptr<commands::Channel> {
    if (!id.is_number_integer() && !id.is_string()) {
      return nullptr;
    }
    return std::make_shared<HubChannel>(hub, id);
  };
  std::promise<commands::Outcome> answered;
  auto outcome = answered.get_future();
  bool handled = commands::dispatch_command(
      app.registry, *app.tasks, std::move(call),
      [&answered](commands::Outcome result) { answered.set_value(std::move(result)); });
  if (!handled) {
    res.status = 404;
    res.set_content(Json(commands::not_found_text(name)).dump(), kJson);
    return;
  }
  commands::Outcome result = outcome.get();
  res.status = result ? 200 : 400;
  res.set_content(result ? result->dump() : result.error().value.dump(), kJson);
}

void serve_front_end(const EmbeddedFrontEndFiles& files, const httplib::Request& req,
                     httplib::Response& res) {
  auto file = resolve_front_end_request(files, req.path);
  if (!file) {
    res.status = 404;
    return;
  }
  if (file->policy) {
    res.set_header("Content-Security-Policy", *file->policy);
  }
  // Sent as a sized stream: httplib would otherwise compress every text file again on each
  // request, at Brotli's slowest setting.
  auto body = std::make_shared<const std::string>(std::move(file->body));
  res.set_content_provider(body->size(), file->content_type,
                           [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                             return sink.write(body->data() + offset, length);
                           });
}

void stream_events(EventHub& hub, httplib::Response& res) {
  auto subscription = hub.subscribe();
  res.set_header("Cache-Control", "no-store");
  res.set_chunked_content_provider(
      "text/event-stream",
      [subscription](size_t, httplib::DataSink& sink) {
        auto message = subscription->next(std::chrono::seconds(15));
        if (subscription->closed()) {
          return false;
        }
        // A comment line every 15 s keeps the stream open and notices a closed page.
        std::string frame = message ? "data: " + *message + "\n\n" : ": keep-alive\n\n";
        return sink.write(frame.data(), frame.size());
      },
      [&hub, subscription](bool) { hub.unsubscribe(subscription); });
}

}  // namespace

int run_serve_mode(std::uint16_t port) {
  EventHub hub;
  auto app = app::setup_app(std::make_shared<HubEvents>(hub));
  if (!app) {
    std::fprintf(stderr, "Failed to setup app: %s\n", app.error().c_str());
    return 1;
  }

  httplib::Server server;
  server.new_task_queue = [] { return new httplib::ThreadPool(32); };
  server.set_payload_max_length(kMaxRequestBody);
  // Headers and body go out in separate writes; without this, delayed ACKs add 40 ms a call.
  server.set_tcp_nodelay(true);
  int bound = port == 0 ? server.bind_to_any_port("127.0.0.1") : port;
  if (port != 0 && !server.bind_to_port("127.0.0.1", port)) {
    bound = -1;
  }
  if (bound <= 0) {
    std::fprintf(stderr, "Failed to setup app: port %u on 127.0.0.1 is not available\n", port);
    return 1;
  }
  BridgeGuard guard(random_token(), static_cast<std::uint16_t>(bound));

  server.Post(R"(/ipc/([a-z_]+))", [&](const httplib::Request& req, httplib::Response& res) {
    if (guard_request(guard, req, res, true)) {
      answer_bridge_call(**app, hub, req, res);
    }
  });
  server.Get("/events", [&](const httplib::Request& req, httplib::Response& res) {
    if (guard_request(guard, req, res, true)) {
      stream_events(hub, res);
    }
  });
  EmbeddedFrontEndFiles front_end(embedded_front_end());
  server.Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
    if (guard_request(guard, req, res, false)) {
      serve_front_end(front_end, req, res);
    }
  });

  logging::info(kTarget, "serving on loopback", {{"port", std::to_string(bound)}});
  std::printf("%s\n", guard.address().c_str());
  std::fflush(stdout);
  bool ok = server.listen_after_bind();
  hub.close_all();
  (*app)->tasks->stop();
  return ok ? 0 : 1;
}

}  // namespace mirevast::shell
