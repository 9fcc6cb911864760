/*
 * Plays the relay over loopback HTTP, holding integrations, their secrets and their waiting events
 * in memory. Handlers run on the HTTP server's threads while tests call the public methods from
 * theirs, so one mutex guards the changing state. A request enters handle(), which sends /test/
 * paths straight to test_api(); others are logged, offered to apply_fault() and, if no fault
 * answers, passed to route(). The private helpers that look up or number integrations expect the
 * mutex to be held already, while the public methods take it themselves.
 */
#include "support/relay_server.hpp"

#include <openssl/rand.h>

#include <charconv>
#include <regex>

#include "base/json.hpp"
#include "base/rfc3339_time.hpp"

namespace mirevast::testing {

namespace {

// Group 1 is the id, which cannot contain a slash; group 2 is matched only when the path ends in
// /rotate. "/admin/integrations/int-1/rotate" gives "int-1" and "/rotate", and a longer path does
// not match at all.
const std::regex kIntegrationPath("^/admin/integrations/([^/]+)(/rotate)?$");
const std::regex kEventsPath("^/events/([^/]+)(/ack)?$");
const std::regex kWebhookPath("^/webhook/([^/]+)$");

void answer_json(httplib::Response& response, int status, const Json& body) {
  response.status = status;
  response.set_content(body.dump(), "application/json");
}

void refuse(httplib::Response& response, int status, std::string_view why) {
  response.status = status;
  response.set_content(std::string(why), "text/plain");
}

// Sixteen random bytes become "s-" and 32 hex digits, high half of each byte first: 0x3f adds "3",
// then "f".
std::string random_secret() {
  unsigned char bytes[16];
  RAND_bytes(bytes, sizeof(bytes));
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text = "s-";
  for (const unsigned char byte : bytes) {
    text += kHex[byte >> 4];
    text += kHex[byte & 15];
  }
  return text;
}

// Gives `otherwise` when the parameter is absent, and also when it does not start with a digit or
// does not fit, because from_chars then leaves `value` as it was. Leading digits are enough:
// "12abc" reads as 12.
std::uint64_t number_parameter(const httplib::Request& request, const char* name,
                               std::uint64_t otherwise) {
  if (!request.has_param(name)) {
    return otherwise;
  }
  const std::string text = request.get_param_value(name);
  std::uint64_t value = otherwise;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::int64_t now_millis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// A missing member and one that is not a string both read as empty, so callers need no type check
// before using the result.
std::string text_member(const Json& object, const char* name) {
  const auto found = object.find(name);
  return found != object.end() && found->is_string() ? found->get<std::string>() : "";
}

}  // namespace

// httplib compares header names without regard to case, so "x-admin-key" finds "X-Admin-Key". An
// absent header reads as empty.
std::string RelayServer::Seen::header(const std::string& name) const {
  const auto found = headers.find(name);
  return found != headers.end() ? found->second : std::string();
}

// The server is the last member, so the state its handlers reach through `this` is already
// constructed when they are registered.
RelayServer::RelayServer(std::string admin_key, std::uint16_t port)
    : admin_key_(std::move(admin_key)),
      server_(std::make_unique<LocalHttpServer>(
          [this](httplib::Server& server) { add_routes(server); }, port)) {}

// The flag is set under the mutex so that a stalled handler cannot miss it between testing it and
// going to sleep. Waking the stalls before the server is reset keeps shutdown from waiting out
// their delay, 10 seconds by default.
RelayServer::~RelayServer() {
  {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  stopping_.notify_all();
  server_.reset();
}

// One handler takes any path, so logging and faults also cover paths that route() will refuse. PUT
// and PATCH have no handler here and never reach the log.
void RelayServer::add_routes(httplib::Server& server) {
  const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
    handle(request, response);
  };
  server.Get(".*", handler);
  server.Post(".*", handler);
  server.Delete(".*", handler);
}

void RelayServer::handle(const httplib::Request& request, httplib::Response& response) {
  // Control requests skip the log and the faults. Otherwise a fault on "/" would also block the
  // DELETE that clears it.
  if (request.path.starts_with("/test/")) {
    test_api(request, response);
    return;
  }
  {
    // Logged before the fault is applied, so a test also sees the requests that were made to fail.
    // The lock ends with this block because the functions called next lock the same mutex, which
    // is not recursive.
    const std::lock_guard lock(mutex_);
    seen_.push_back({request.method, request.target, request.headers, request.body});
  }
  if (!apply_fault(request, response)) {
    route(request, response);
  }
}

// Returns true when a fault has answered the request, and route() must then be left out. Faults
// are tried in the order they were set: with "/events/" set before "/events/int-1", the first one
// answers for int-1 until the faults are cleared.
bool RelayServer::apply_fault(const httplib::Request& request, httplib::Response& response) {
  std::unique_lock lock(mutex_);
  const auto found = std::ranges::find_if(
      faults_, [&](const auto& entry) { return request.path.starts_with(entry.first); });
  if (found == faults_.end()) {
    return false;
  }
  // A copy, because the stall below gives up the mutex while it waits, and set_fault() or
  // clear_faults() may change the vector meanwhile.
  const Fault fault = found->second;
  switch (fault.kind) {
    case Fault::Kind::status:
      response.status = fault.status;
      response.set_content(fault.body, "text/plain");
      return true;
    case Fault::Kind::stall:
      // Waiting on the condition releases the mutex, so other requests are served during the
      // stall. It ends after the delay or as soon as the destructor sets the flag, and answers 503
      // either way.
      stopping_.wait_for(lock, fault.delay, [this] { return stopped_; });
      refuse(response, 503, "stalled");
      return true;
    case Fault::Kind::cut:
      // Announces more than it sends, then drops the connection.
      response.set_content_provider(1000, "application/json",
                                    [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                      if (offset == 0) {
                                        sink.write("[{\"id\":", 7);
                                      }
                                      return false;
                                    });
      return true;
    case Fault::Kind::redirect:
      response.set_redirect("http://127.0.0.1:9/elsewhere", 302);
      return true;
  }
  return false;
}

// Paths under /admin/ and /events/ are handed on whatever their method, so those functions judge
// it. For /health and /webhook/ a wrong method ends in the 404 below.
void RelayServer::route(const httplib::Request& request, httplib::Response& response) {
  std::smatch match;
  if (request.path == "/health" && request.method == "GET") {
    answer_json(response, 200, {{"status", "ok"}});
  } else if (request.path.starts_with("/admin/")) {
    admin(request, response);
  } else if (request.path.starts_with("/events/")) {
    events(request, response);
  } else if (std::regex_match(request.path, match, kWebhookPath) && request.method == "POST") {
    webhook(request, response);
  } else {
    refuse(response, 404, "not found");
  }
}

void RelayServer::admin(const httplib::Request& request, httplib::Response& response) {
  // Checked before the path is looked at, so without the key even an unknown admin path answers
  // 401, not 404.
  if (request.get_header_value("X-Admin-Key") != admin_key_) {
    refuse(response, 401, "admin key refused");
    return;
  }
  const std::lock_guard lock(mutex_);
  if (request.path == "/admin/integrations" && request.method == "POST") {
    const std::string id = issue_integration();
    answer_json(response, 201, {{"integrationId", id}, {"secret", integrations_[id].secret}});
    return;
  }
  std::smatch match;
  if (!std::regex_match(request.path, match, kIntegrationPath)) {
    refuse(response, 404, "not found");
    return;
  }
  const auto found = integrations_.find(match[1]);
  if (found == integrations_.end()) {
    refuse(response, 404, "no such integration");
  } else if (match[2].matched && request.method == "POST") {
    // The old secret stops working at once, while the events already waiting stay under the
    // integration.
    found->second.secret = random_secret();
    answer_json(response, 200, {{"integrationId", found->first}, {"secret", found->second.secret}});
  } else if (!match[2].matched && request.method == "DELETE") {
    // The waiting events go with the integration; later calls with its secret get 401.
    integrations_.erase(found);
    response.status = 204;
  } else {
    refuse(response, 405, "method not allowed");
  }
}

// Call with the mutex held, and use the pointer only while it stays held, since a DELETE could
// erase the entry. An unknown id and a wrong secret both give null, so the caller answers them
// alike.
RelayServer::Integration* RelayServer::authorised(const httplib::Request& request,
                                                  const std::string& id) {
  const auto found = integrations_.find(id);
  if (found == integrations_.end() ||
      request.get_header_value("Authorization") != "Bearer " + found->second.secret) {
    return nullptr;
  }
  return &found->second;
}

void RelayServer::events(const httplib::Request& request, httplib::Response& response) {
  std::smatch match;
  if (!std::regex_match(request.path, match, kEventsPath)) {
    refuse(response, 404, "not found");
    return;
  }
  const std::lock_guard lock(mutex_);
  Integration* integration = authorised(request, match[1]);
  if (integration == nullptr) {
    refuse(response, 401, "unauthorized");
    return;
  }
  if (match[2].matched && request.method == "POST") {
    // With exceptions turned off, a broken body yields a value that is not an object, and the
    // answer is then 200 with nothing deleted.
    const Json ids = Json::parse(request.body, nullptr, false);
    std::uint64_t deleted = 0;
    if (ids.is_object() && ids.contains("ids") && ids["ids"].is_array()) {
      for (const Json& id : ids["ids"]) {
        // Negative, fractional and text ids are skipped. Each erase adds 0 or 1, so with only
        // event 4 waiting, ids [4, 4, 9] report 1 deleted.
        if (id.is_number_unsigned()) {
          deleted += integration->events.erase(id.get<std::uint64_t>());
        }
      }
    }
    answer_json(response, 200, {{"deleted", deleted}});
    return;
  }
  const std::uint64_t since = number_parameter(request, "since_id", 0);
  const std::uint64_t limit = number_parameter(request, "limit", 200);
  std::string body = "[";
  std::uint64_t given = 0;
  // Starts strictly after `since`, in rising order: with events 3, 5 and 8, since_id=3 and limit=1
  // give only 5. Listing removes nothing, so an event is offered again until it is acknowledged.
  // As `since` is at least 0, an element queued under number 0 is not listed.
  for (auto it = integration->events.upper_bound(since);
       it != integration->events.end() && given < limit; ++it, ++given) {
    // The stored text is joined without being parsed, so an enqueued element reaches the client
    // exactly as the test wrote it, even if it is not valid JSON.
    body += (given == 0 ? "" : ",") + it->second;
  }
  body += "]";
  response.set_content(body, "application/json");
}

void RelayServer::webhook(const httplib::Request& request, httplib::Response& response) {
  std::smatch match;
  // route() has already matched this path; matching again only fills in the id.
  std::regex_match(request.path, match, kWebhookPath);
  Json payload = Json::parse(request.body, nullptr, false);
  if (!payload.is_object()) {
    refuse(response, 400, "not a JSON object");
    return;
  }
  const std::lock_guard lock(mutex_);
  const auto found = integrations_.find(match[1]);
  if (found == integrations_.end() || text_member(payload, "secret") != found->second.secret) {
    refuse(response, 401, "unauthorized");
    return;
  }
  payload.erase("secret");  // the relay keeps the alert, not the key it came with
  // The integration was found under this same lock, so store_alert() finds it too and the number
  // has a value.
  const auto number = store_alert(found->first, payload.dump());
  answer_json(response, 200, {{"id", *number}});
}

// Holds no lock of its own: the public methods it calls each take the mutex, and holding it here
// would deadlock.
void RelayServer::test_api(const httplib::Request& request, httplib::Response& response) {
  if (request.path == "/test/enqueue" && request.method == "POST") {
    enqueue(request.get_param_value("integration"), number_parameter(request, "id", 0),
            request.body);
    response.status = 204;
  } else if (request.path == "/test/fault" && request.method == "POST") {
    const Json fault = Json::parse(request.body, nullptr, false);
    if (!fault.is_object()) {
      refuse(response, 400, "not a JSON object");
      return;
    }
    Fault made;
    const std::string kind = text_member(fault, "kind");
    // An unknown or missing kind counts as a status fault. For example, {"path": "/events/",
    // "kind": "stall", "delay_ms": 500} holds event requests for half a second, then answers 503.
    made.kind = kind == "stall"      ? Fault::Kind::stall
                : kind == "cut"      ? Fault::Kind::cut
                : kind == "redirect" ? Fault::Kind::redirect
                                     : Fault::Kind::status;
    made.status = fault.value("status", 500);
    made.body = text_member(fault, "body");
    made.delay = std::chrono::milliseconds(fault.value("delay_ms", 10'000));
    set_fault(text_member(fault, "path"), made);
    response.status = 204;
  } else if (request.path == "/test/fault" && request.method == "DELETE") {
    clear_faults();
    response.status = 204;
  } else if (request.path == "/test/numbering" && request.method == "POST") {
    number_per_integration(request.get_param_value("per_integration") == "1");
    response.status = 204;
  } else if (request.path == "/test/log" && request.method == "GET") {
    Json log = Json::array();
    for (const Seen& seen : requests()) {
      log.push_back({{"method", seen.method},
                     {"target", seen.target},
                     {"adminKey", seen.header("X-Admin-Key")},
                     {"authorization", seen.header("Authorization")},
                     {"body", seen.body}});
    }
    answer_json(response, 200, log);
  } else {
    refuse(response, 404, "not found");
  }
}

std::string RelayServer::issue_integration() {
  // The counter never goes back, so a deleted integration's id is not handed out again: after
  // int-1 is deleted the next is int-2.
  const std::string id = "int-" + std::to_string(++made_);
  integrations_[id] = Integration{random_secret(), {}, 1};
  return id;
}

// With shared numbering, alerts to int-1, int-2 and int-1 get 1, 2 and 3; with numbering per
// integration they get 1, 1 and 2. The choice is made for each alert, so a switch also affects
// integrations that already exist.
std::uint64_t RelayServer::number_for(Integration& integration) {
  return per_integration_ ? integration.next_number++ : next_global_number_++;
}

// Call with the mutex held. An unknown id gives no value and uses up no number. The payload must
// be valid JSON, or parsing throws before a number is taken.
std::optional<std::uint64_t> RelayServer::store_alert(const std::string& id,
                                                      const std::string& payload) {
  const auto found = integrations_.find(id);
  if (found == integrations_.end()) {
    return std::nullopt;
  }
  const Json body = Json::parse(payload);
  const std::uint64_t number = number_for(found->second);
  const std::int64_t fired = now_millis();
  const Json element{{"id", number},
                     {"eventId", "evt-" + id + "-" + std::to_string(number)},
                     {"symbol", text_member(body, "symbol")},
                     {"timeframe", text_member(body, "timeframe")},
                     {"firedAt", fired},
                     {"receivedAt", base::format_utc_millis(fired).value_or("")},
                     {"payload", body}};
  found->second.events[number] = element.dump();
  return number;
}

void RelayServer::enqueue(const std::string& integration_id, std::uint64_t id,
                          std::string raw_element) {
  const std::lock_guard lock(mutex_);
  // Unlike post_alert(), this creates the integration if it is unknown, and replaces an element
  // already queued under the same number. The counters for alerts are left alone.
  integrations_[integration_id].events[id] = std::move(raw_element);
}

std::optional<std::uint64_t> RelayServer::post_alert(const std::string& integration_id,
                                                     const std::string& payload) {
  const std::lock_guard lock(mutex_);
  return store_alert(integration_id, payload);
}

void RelayServer::set_fault(std::string path_prefix, Fault fault) {
  const std::lock_guard lock(mutex_);
  faults_.emplace_back(std::move(path_prefix), std::move(fault));
}

void RelayServer::clear_faults() {
  const std::lock_guard lock(mutex_);
  faults_.clear();
}

void RelayServer::number_per_integration(bool restart) {
  const std::lock_guard lock(mutex_);
  per_integration_ = restart;
}

// Hands out a copy, so callers can go through it without the lock while new requests arrive.
std::vector<RelayServer::Seen> RelayServer::requests() const {
  const std::lock_guard lock(mutex_);
  return seen_;
}

void RelayServer::clear_log() {
  const std::lock_guard lock(mutex_);
  seen_.clear();
}

bool RelayServer::has_integration(const std::string& integration_id) const {
  const std::lock_guard lock(mutex_);
  return integrations_.contains(integration_id);
}

std::optional<std::string> RelayServer::secret_of(const std::string& integration_id) const {
  const std::lock_guard lock(mutex_);
  const auto found = integrations_.find(integration_id);
  return found != integrations_.end() ? std::optional(found->second.secret) : std::nullopt;
}

// Counts the events not yet acknowledged, listed or not. An unknown integration also gives 0;
// has_integration() tells the two apart.
std::size_t RelayServer::waiting(const std::string& integration_id) const {
  const std::lock_guard lock(mutex_);
  const auto found = integrations_.find(integration_id);
  return found != integrations_.end() ? found->second.events.size() : 0;
}

}  // namespace mirevast::testing
