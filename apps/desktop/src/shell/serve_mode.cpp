#include "shell/serve_mode.hpp"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <expected>
#include <filesystem>
#include <fstream>
#include <future>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <httplib.h>

#include "app/startup.hpp"
#include "base/json_text.hpp"
#include "base/try.hpp"
#include "commands/body_limit.hpp"
#include "logging/logging.hpp"
#include "shell/accept_encoding.hpp"
#include "shell/argument_stream.hpp"
#include "shell/bridge_guard.hpp"
#include "shell/bridge_server.hpp"
#include "shell/embedded_files.hpp"
#include "shell/event_hub.hpp"
#include "shell/front_end_requests.hpp"
#include "shell/profile_instance.hpp"
#include "shell/upload_gate.hpp"

namespace mirevast::shell {

namespace {

constexpr std::string_view kTarget = "mirevast::shell::serve_mode";
constexpr const char* kJson = "application/json";
// How often a worker waiting for a command's answer looks whether its caller is still there.
constexpr auto kCallerWatch = std::chrono::milliseconds(200);
// A line of the start's long work on standard error no more often than this.
constexpr auto kBetweenUpgradeLines = std::chrono::seconds(5);
// How long an upload waits for a place before it is turned away; its body is read only after,
// within the worker's time for one request.
constexpr auto kUploadWait = std::chrono::seconds(10);
constexpr const char* kUploadRetrySeconds = "10";
constexpr std::string_view kUploadsBusy =
    "Es werden gerade zwei andere Dateien verarbeitet. Versuche es in ein paar Sekunden erneut.";

class HubEvents : public runtime::EventSink {
 public:
  explicit HubEvents(EventHub& hub) : hub_(hub) {}
  void emit(std::string_view name, const Json& payload) override {
    hub_.publish(base::json_text_of(Json{{"kind", "event"}, {"name", name}, {"payload", payload}},
                                    base::kLossyUtf8));
  }

 private:
  EventHub& hub_;
};

// A channel travels as {"channel": <id>} chosen by the page; its messages go out on the
// event stream tagged with that id.
class HubChannel : public runtime::Channel {
 public:
  HubChannel(EventHub& hub, Json id) : hub_(hub), id_(std::move(id)) {}
  void send(const Json& message) override {
    hub_.publish(base::json_text_of(Json{{"kind", "channel"}, {"id", id_}, {"message", message}},
                                    base::kLossyUtf8));
  }

 private:
  EventHub& hub_;
  Json id_;
};

std::vector<std::string_view> values_of(const httplib::Request& req, const char* name) {
  std::vector<std::string_view> values;
  auto [first, last] = req.headers.equal_range(name);
  for (; first != last; ++first) {
    values.emplace_back(first->second);
  }
  return values;
}

// The front end is read with GET (and HEAD), commands are sent with POST; a body with any
// other method would be read whole before a handler could refuse it.
bool method_served(const std::string& method) {
  return method == "GET" || method == "HEAD" || method == "POST";
}

int status_of(Verdict verdict) {
  switch (verdict) {
    case Verdict::malformed:
      return 400;
    case Verdict::unauthorized:
      return 401;
    case Verdict::allowed:
    case Verdict::forbidden:
      break;
  }
  return 403;
}

// "/ipc/<command>", the command's name in lowercase letters and underscores.
std::optional<std::string> command_name(const std::string& path) {
  constexpr std::string_view kPrefix = "/ipc/";
  std::string_view name(path);
  if (!name.starts_with(kPrefix)) {
    return std::nullopt;
  }
  name.remove_prefix(kPrefix.size());
  const bool plain = !name.empty() && std::ranges::all_of(name, [](char c) {
    return (c >= 'a' && c <= 'z') || c == '_';
  });
  return plain ? std::optional<std::string>(name) : std::nullopt;
}

// The most a request's body may hold: its command's limit, the small one for anything else.
std::size_t body_limit_of(const httplib::Request& req) {
  return commands::body_limit(command_name(req.path).value_or(""));
}

// The body's length as the head announces it; nullopt without one, and the largest number for
// one past every number.
std::optional<std::uint64_t> announced_body_length(const httplib::Request& req) {
  const std::string length = req.get_header_value("Content-Length");
  std::uint64_t announced = 0;
  const auto [end, error] =
      std::from_chars(length.data(), length.data() + length.size(), announced);
  if (error == std::errc::result_out_of_range) {
    return std::numeric_limits<std::uint64_t>::max();
  }
  if (error != std::errc() || end != length.data() + length.size()) {
    return std::nullopt;
  }
  return announced;
}

// Whether the head announces a body longer than its command takes. Left to httplib, such a
// body would be read and dropped to its end, or to the read time-out, before the refusal went
// out.
bool announces_too_long_body(const httplib::Request& req) {
  const auto announced = announced_body_length(req);
  return announced && *announced > body_limit_of(req);
}

// A body past its limit: 413 with the limit in German, and the connection ends unread.
void refuse_too_long_body(const httplib::Request& req, httplib::Response& res) {
  res.status = 413;
  res.set_content(Json(commands::body_too_large_text(body_limit_of(req))).dump(), kJson);
}

int refusal_status(Verdict verdict, const httplib::Request& req) {
  if (verdict != Verdict::allowed) {
    return status_of(verdict);
  }
  return method_served(req.method) ? 413 : 405;
}

// Decides on the request's head, before a byte of its body is read; a refused request ends
// its connection, leaving the body unread.
httplib::Server::HandlerResponse admit(const BridgeGuard& guard, const httplib::Request& req,
                                       httplib::Response& res) {
  const CallerHeaders caller{values_of(req, "Host"), values_of(req, "Origin"),
                             values_of(req, "Authorization")};
  const bool needs_token = req.method == "POST" || req.path == "/events";
  const Verdict verdict = guard.check(caller, needs_token);
  if (verdict == Verdict::allowed && method_served(req.method) && !announces_too_long_body(req)) {
    return httplib::Server::HandlerResponse::Unhandled;
  }
  res.status = refusal_status(verdict, req);
  if (verdict == Verdict::malformed) {
    res.set_content(Json("Die Anfrage nennt eine Kopfzeile mehrfach.").dump(), kJson);
  } else if (res.status == 413) {
    refuse_too_long_body(req, res);
  }
  BridgeServer::end_connection_after(res);
  return httplib::Server::HandlerResponse::Handled;
}

// The body, up to its command's limit however it is sent, read into the arguments as it
// arrives: an uploaded file goes into its staged file in the data folder as its numbers come,
// never held whole. nullopt, with the status set, when it is longer or broken; the rest is then
// left unread and the connection ends.
std::optional<ArgumentStream> read_body(const httplib::Request& req,
                                        const httplib::ContentReader& content,
                                        const std::filesystem::path& data_dir,
                                        httplib::Response& res) {
  const std::size_t limit = body_limit_of(req);
  ArgumentStream arguments(data_dir);
  std::size_t read = 0;
  bool too_long = false;
  const bool complete = content([&](const char* data, std::size_t length) {
    too_long = length > limit - read;
    if (!too_long) {
      read += length;
      arguments.feed(std::string_view(data, length));
    }
    return !too_long;
  });
  if (complete) {
    return arguments;
  }
  if (too_long || res.status == 413) {
    refuse_too_long_body(req, res);
  } else {
    res.status = 400;
  }
  BridgeServer::end_connection_after(res);
  return std::nullopt;
}

// Sent as a sized stream of `bytes`, which `owner` keeps alive: httplib would otherwise
// compress every text body on each request at Brotli's slowest setting (a month of bookings
// took over a second), or compress a stored stream a second time.
void send_bytes(httplib::Response& res, std::shared_ptr<const void> owner, std::string_view bytes,
                const std::string& content_type) {
  res.set_content_provider(bytes.size(), content_type,
                           [owner = std::move(owner), bytes](std::size_t offset, std::size_t length,
                                                             httplib::DataSink& sink) {
                             return sink.write(bytes.data() + offset, length);
                           });
}

void send_as_is(httplib::Response& res, std::string text, const std::string& content_type) {
  auto body = std::make_shared<const std::string>(std::move(text));
  send_bytes(res, body, *body, content_type);
}

// An answer written ahead (a list of thousands of records) goes out from the value that
// carries it: a copy of its megabytes would cost more than the rest of the way out.
void send_answer(httplib::Response& res, Json answer) {
  if (!base::is_prewritten_json(answer)) {
    send_as_is(res, base::json_text_of(answer, base::kLossyUtf8), kJson);
    return;
  }
  auto carrier = std::make_shared<const Json>(std::move(answer));
  send_bytes(res, carrier, base::prewritten_text(*carrier), kJson);
}

// No place for an upload came free in time: 503 with a hint when to try again, and the
// connection ends with the body unread.
void refuse_busy_upload(httplib::Response& res) {
  res.status = 503;
  res.set_header("Retry-After", kUploadRetrySeconds);
  res.set_content(Json(kUploadsBusy).dump(), kJson);
  BridgeServer::end_connection_after(res);
}

// The arguments the request's body holds; none once the answer says why not.
std::optional<ReadArguments> request_arguments(const httplib::Request& req,
                                               const httplib::ContentReader& content,
                                               const std::filesystem::path& data_dir,
                                               httplib::Response& res) {
  auto body = read_body(req, content, data_dir, res);
  if (!body) {
    return std::nullopt;
  }
  auto args = body->finish();
  if (!args) {
    res.status = 400;
    res.set_content(Json(args.error()).dump(), kJson);
    return std::nullopt;
  }
  return std::move(*args);
}

// The call a request names: its channels reach the page through the hub, and `caller_gone`
// tells it that the page stopped waiting.
commands::Call bridge_call(app::App& app, EventHub& hub, const std::string& name,
                           ReadArguments args,
                           std::shared_ptr<const std::atomic<bool>> caller_gone) {
  commands::Call call;
  call.name = name;
  call.args = std::move(args.args);
  call.byte_argument = std::move(args.bytes);
  call.state = app.state.get();
  call.caller_gone = std::move(caller_gone);
  call.channels = [&hub](const Json& id) -> std::shared_ptr<runtime::Channel> {
    if (!id.is_number_integer() && !id.is_string()) {
      return nullptr;
    }
    return std::make_shared<HubChannel>(hub, id);
  };
  return call;
}

// A long job hears that its caller left, and may stop; the answer is still awaited.
commands::Outcome awaited_outcome(std::future<commands::Outcome>& outcome,
                                  std::atomic<bool>& caller_gone) {
  while (outcome.wait_for(kCallerWatch) != std::future_status::ready) {
    if (!caller_gone.load() && BridgeServer::caller_left()) {
      caller_gone.store(true);
    }
  }
  return outcome.get();
}

void answer_bridge_call(app::App& app, EventHub& hub, UploadGate& uploads,
                        const httplib::Request& req, httplib::Response& res,
                        const httplib::ContentReader& content) {
  auto name = command_name(req.path);
  if (!name) {
    res.status = 404;
    BridgeServer::end_connection_after(res);
    return;
  }
  // Taken before the body is read, and held until the answer is made.
  const bool upload = commands::is_upload_command(*name);
  const std::optional<UploadGate::Place> place = upload ? uploads.enter() : std::nullopt;
  if (upload && !place) {
    refuse_busy_upload(res);
    return;
  }
  auto args = request_arguments(req, content, app.state->data_dir, res);
  if (!args) {
    return;
  }
  auto caller_gone = std::make_shared<std::atomic<bool>>(false);
  std::promise<commands::Outcome> answered;
  auto outcome = answered.get_future();
  bool handled = commands::dispatch_command(
      app.registry, *app.tasks, bridge_call(app, hub, *name, std::move(*args), caller_gone),
      [&answered](commands::Outcome result) { answered.set_value(std::move(result)); });
  if (!handled) {
    res.status = 404;
    res.set_content(Json(commands::not_found_text(*name)).dump(), kJson);
    return;
  }
  commands::Outcome result = awaited_outcome(outcome, *caller_gone);
  res.status = result ? 200 : 400;
  send_answer(res, result ? std::move(*result) : std::move(result.error().value));
}

void serve_front_end(const EmbeddedFrontEndFiles& files, const httplib::Request& req,
                     httplib::Response& res) {
  const bool brotli = accepts_brotli(req.get_header_value("Accept-Encoding"));
  auto file = resolve_front_end_request(files, req.path,
                                        brotli ? BodyEncoding::brotli : BodyEncoding::identity);
  if (!file) {
    res.status = 404;
    return;
  }
  if (file->policy) {
    res.set_header("Content-Security-Policy", *file->policy);
  }
  res.set_header("Vary", "Accept-Encoding");
  if (file->encoding == BodyEncoding::brotli) {
    res.set_header("Content-Encoding", "br");
  }
  send_as_is(res, std::move(file->body), file->content_type);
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

void route(BridgeServer& server, app::App& app, EventHub& hub, UploadGate& uploads,
           const BridgeGuard& guard, const EmbeddedFrontEndFiles& front_end) {
  server.set_payload_max_length(commands::kUploadBodyBytes);
  server.set_pre_routing_handler([&guard](const httplib::Request& req, httplib::Response& res) {
    return admit(guard, req, res);
  });
  server.Post(".*", [&app, &hub, &uploads](const httplib::Request& req, httplib::Response& res,
                                           const httplib::ContentReader& content) {
    answer_bridge_call(app, hub, uploads, req, res, content);
  });
  server.Get("/events",
             [&hub](const httplib::Request&, httplib::Response& res) { stream_events(hub, res); });
  server.Get(".*", [&front_end](const httplib::Request& req, httplib::Response& res) {
    serve_front_end(front_end, req, res);
  });
}

// The port of the last start without --port, kept in the data folder: the page's origin, and
// with it what the browser keeps for the page (its first-start steps, its language), stays the
// same from one start to the next.
constexpr std::string_view kKeptPortFile = "serve-port";

std::optional<std::uint16_t> kept_port(const std::filesystem::path& data_dir) {
  std::ifstream file(data_dir / kKeptPortFile);
  std::string text;
  std::getline(file, text);
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value == 0 || value > 65535) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

void keep_port(const std::filesystem::path& data_dir, int port) {
  std::error_code ignored;
  const std::filesystem::path file = data_dir / kKeptPortFile;
  const std::filesystem::path next = data_dir / (std::string(kKeptPortFile) + ".next");
  {
    std::ofstream out(next, std::ios::trunc);
    out << port << '\n';
    if (!out.flush()) {
      std::filesystem::remove(next, ignored);
      return;
    }
  }
  std::filesystem::rename(next, file, ignored);
}

struct Listening {
  std::unique_ptr<BridgeServer> server;
  int port = 0;
  std::string note;  // why the port is not the kept one
};

// The asked port (0: any free one); without one the kept port when it is free, else any.
std::expected<Listening, std::string> listen_on(std::optional<std::uint16_t> asked,
                                                const std::filesystem::path& data_dir) {
  const std::optional<std::uint16_t> kept = asked ? std::nullopt : kept_port(data_dir);
  MIREVAST_TRY(std::unique_ptr<BridgeServer> server, BridgeServer::open());
  const std::uint16_t first = asked ? *asked : kept.value_or(0);
  int bound = server->bind_loopback(first);
  if (bound == 0 && kept) {
    MIREVAST_TRY(server, BridgeServer::open());
    bound = server->bind_loopback(0);
  }
  if (bound == 0) {
    return std::unexpected("port " + std::to_string(first) + " on 127.0.0.1 is not available");
  }
  Listening listening{std::move(server), bound, ""};
  if (kept && bound != *kept) {
    listening.note = "  (Port " + std::to_string(*kept) +
                     " ist belegt: diese Adresse ist neu, der Browser kennt die Seite hier noch "
                     "nicht)";
  }
  if (!asked) {
    keep_port(data_dir, bound);
  }
  return listening;
}

// Long work at the start (an upgrade of the database) goes to a second start that waits, and
// now and then to standard error, where no page shows it yet.
app::StartupTold upgrade_told(ProfileClaim& profile) {
  auto last_printed = std::make_shared<std::optional<std::chrono::steady_clock::time_point>>();
  return [&profile, last_printed](const std::string& text) {
    profile.answer_starting(text);
    const auto now = std::chrono::steady_clock::now();
    if (!*last_printed || now - **last_printed >= kBetweenUpgradeLines) {
      *last_printed = now;
      std::fprintf(stderr, "%s\n", text.c_str());
      std::fflush(stderr);
    }
  };
}

}  // namespace

int run_serve_mode(std::optional<std::uint16_t> port, const app::PlatformFactory& platform) {
  auto claimed = claim_this_profile(BesideRunning::hand_over);
  if (const int* ended = std::get_if<int>(&claimed)) {
    return *ended;
  }
  ProfileClaim& profile = *std::get<std::unique_ptr<ProfileClaim>>(claimed);
  EventHub hub;
  auto app = app::setup_app(std::make_shared<HubEvents>(hub), platform, upgrade_told(profile));
  if (!app) {
    app::report_startup_failure(app.error());
    return 1;
  }
  auto listening = listen_on(port, (*app)->state->data_dir);
  if (!listening) {
    app::report_startup_failure(listening.error());
    return 1;
  }
  std::unique_ptr<BridgeServer> server = std::move(listening->server);
  const int bound = listening->port;
  BridgeGuard guard(random_token(), static_cast<std::uint16_t>(bound));
  EmbeddedFrontEndFiles front_end(embedded_front_end());
  UploadGate uploads(kUploadWait);
  route(*server, **app, hub, uploads, guard, front_end);
  app::start_background_tasks(**app);
  profile.answer_with([address = guard.address()] {
    return RunningProgram{RunningProgram::Kind::serve, address};
  });

  logging::info(kTarget, "serving on loopback", {{"port", std::to_string(bound)}});
  std::printf("%s%s\n", guard.address().c_str(), listening->note.c_str());
  std::fflush(stdout);
  bool ok = server->listen_after_bind();
  hub.close_all();
  // Its workers may wait for a command's answer, so the server goes before the tasks stop.
  server.reset();
  (*app)->tasks->stop();
  return ok ? 0 : 1;
}

}  // namespace mirevast::shell
