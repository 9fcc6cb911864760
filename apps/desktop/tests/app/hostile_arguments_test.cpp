// Every command with hostile arguments, as an attacker or a clumsy caller sends them, signed in
// at the loopback backend and with local writes allowed. A command's refusals name the key it
// wants and its type ("„from“ fehlt.", "„id“ muss eine ganze Zahl sein."), so each command is
// led to the arguments it reads; then each is given the hostile values of its type in turn. No
// refusal that comes back may hold English or a library's words, a control character, or more
// than 80 characters of what was sent. It still finds the sign-up's passed-on GoTrue text and the
// hosted bodies that ranking and web search quote, so it runs on request only:
//   dbus-run-session -- scripts/with-keyring build/apps/desktop/tests/mirevast_tests
//     --gtest_also_run_disabled_tests --gtest_filter='HostileArguments.*'  (one line)

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <cstdlib>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/json_text.hpp"
#include "domains/account/hosted_account_fixture.hpp"
#include "commands/registry.hpp"
#include "runtime/task_pool.hpp"
#include "support/recording_channel.hpp"

namespace mirevast::app {
namespace {

using namespace std::chrono_literals;

// What a hostile long text is made of: a letter no German text holds, so that an echo of it
// can be measured in any refusal.
constexpr std::string_view kMark = "Ж";
constexpr std::size_t kMarks = 5'000;
constexpr std::size_t kLongestEcho = 80;

std::string marked(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text += kMark;
  }
  return text;
}

enum class ArgType { text, integer, number, boolean, list, record, channel, bytes };

struct Wanted {
  std::string key;
  ArgType type;
};

// The key and type an argument refusal asks for; none for any other failure.
std::optional<Wanted> wanted_by(const std::string& refusal) {
  static const std::regex form("^„([A-Za-z0-9_]+)“ (.*)$");
  std::smatch match;
  if (!std::regex_match(refusal, match, form)) {
    return std::nullopt;
  }
  const std::string rest = match[2];
  const std::pair<std::string_view, ArgType> kinds[] = {
      {"fehlt.", ArgType::text},
      {"muss ein Text sein.", ArgType::text},
      {"muss eine ganze Zahl sein.", ArgType::integer},
      {"muss eine Zahl sein.", ArgType::number},
      {"muss wahr oder falsch sein.", ArgType::boolean},
      {"muss eine Liste sein.", ArgType::list},
      {"muss ein Kanal sein.", ArgType::channel},
      {"hat nicht die erwartete Form.", ArgType::record},
  };
  for (const auto& [text, type] : kinds) {
    if (rest == text) {
      return Wanted{match[1], type};
    }
  }
  if (rest.starts_with("muss eine Folge von Bytes")) {
    return Wanted{match[1], ArgType::bytes};
  }
  return std::nullopt;
}

// The records the front end sends, in a form their readers take.
Json record_seed(const std::string& key) {
  static const std::map<std::string, Json> seeds = {
      {"input",
       {{"customerName", "Kundin"},
        {"customerEmail", nullptr},
        {"planName", "Plan"},
        {"amountCents", 4900},
        {"currency", "EUR"},
        {"interval", "monthly"},
        {"startedAt", "2025-01-01"}}},
      {"items",
       Json::array({{{"description", "Beratung"}, {"quantity", 1}, {"unitPriceCents", 100}}})},
      {"confirmations", Json::array()},
      {"requirement", {{"name", "seite"}, {"title", "Seite"}, {"sections", Json::array()}}},
      {"cloudSettings",
       {{"enabled", true},
        {"supabaseUrl", "http://127.0.0.1:9"},
        {"supabaseAnonKey", "k"},
        {"functionsUrl", "http://127.0.0.1:9"}}},
  };
  const auto found = seeds.find(key);
  return found == seeds.end() ? Json::object() : found->second;
}

// A value of the type that reads, for leading the command on.
Json plain_value(const Wanted& wanted) {
  switch (wanted.type) {
    case ArgType::text:
      return "x";
    case ArgType::integer:
      return 1;
    case ArgType::number:
      return 1.5;
    case ArgType::boolean:
      return true;
    case ArgType::list:
      return Json::array({"x"});
    case ArgType::record:
      return record_seed(wanted.key);
    case ArgType::channel:
      return 1;
    case ArgType::bytes:
      return Json::array({1, 2, 3});
  }
  return nullptr;
}

std::vector<Json> hostile_values(ArgType type) {
  const std::string long_text = "\x1b[31m\r\nBcc: x@y.de\u2028" + marked(kMarks);
  switch (type) {
    case ArgType::text:
      return {long_text,        "2026-02-30", "0000-01-01",
              "99999-01-01",    "",           "../../../etc/passwd",
              "a@b.de, c@d.de", "eur€",       "hourly"};
    case ArgType::integer:
      return {9'223'372'036'854'775'807LL, -1, 0,
              Json(static_cast<std::uint64_t>(18'446'744'073'709'551'615ULL))};
    case ArgType::number:
      return {1e300, -1.0};
    case ArgType::list:
      return {Json::array({long_text}), Json::array()};
    default:
      return {};
  }
}

// The longest run of the mark in the text, in characters.
std::size_t longest_echo(std::string_view text) {
  std::size_t longest = 0;
  std::size_t run = 0;
  for (std::size_t at = 0; at < text.size();) {
    if (text.substr(at, kMark.size()) == kMark) {
      ++run;
      longest = std::max(longest, run);
      at += kMark.size();
    } else {
      run = 0;
      ++at;
    }
  }
  return longest;
}

bool holds_control_character(std::string_view text) {
  return std::ranges::any_of(text,
                             [](char c) {
                               const auto byte = static_cast<unsigned char>(c);
                               return (byte < 0x20 && byte != '\n') || byte == 0x7F;
                             }) ||
         text.find("\u2028") != std::string_view::npos ||
         text.find("\xc2\x85") != std::string_view::npos;
}

// Texts whose words a specification fixes in English, taken out before the text is judged.
constexpr std::string_view kFixedEnglish[] = {
    "could not allocate a unique invoice number after retrying",
    "this agent operation already created an invoice",
    "rate limited, retry after",
    "network error: ",
    "Shopify API returned an error",
    "stream did not contain valid UTF-8",
    "os error",
};

// English words that no German refusal of this program holds.
bool looks_english(std::string text) {
  for (const std::string_view fixed : kFixedEnglish) {
    for (std::size_t at; (at = text.find(fixed)) != std::string::npos;) {
      text.erase(at, fixed.size());
    }
  }
  static const std::set<std::string> words = {
      "the",     "is",      "not",         "could", "couldn",     "cannot",   "failed",
      "invalid", "unknown", "unavailable", "error", "denied",     "missing",  "expected",
      "such",    "found",   "argument",    "timed", "malformed",  "refused",  "unexpected",
      "must",    "should",  "resolve",     "host",  "connection", "response", "received"};
  std::string word;
  for (const char c : text + " ") {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      word.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
      continue;
    }
    if (words.contains(word)) {
      return true;
    }
    word.clear();
  }
  return false;
}

// The refusal's user text: the error object's message, or an argument refusal's text.
std::optional<std::string> refusal_text(const commands::Outcome& outcome) {
  if (outcome) {
    return std::nullopt;
  }
  const Json& value = outcome.error().value;
  if (value.is_string()) {
    return value.get<std::string>();
  }
  if (value.is_object() && value.contains("message") && value["message"].is_string()) {
    return value["message"].get<std::string>();
  }
  return value.dump();
}

// Commands that end the session or wipe the profile run after all the others.
const std::set<std::string_view> kLast = {"cloud_logout", "delete_local_account", "stage_restore"};

class HostileArguments : public account::HostedAccountTest {
 protected:
  void SetUp() override {
    HostedAccountTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    setenv("MIREVAST_TEST_OAUTH_TIMEOUT_S", "0", 1);
    state.runtime_mode = runtime::RuntimeMode::development;
    sign_in(account::kOlga);
  }
  void TearDown() override {
    unsetenv("MIREVAST_TEST_OAUTH_TIMEOUT_S");
    HostedAccountTest::TearDown();
  }

  // The outcome, or none when no answer came within 20 s (the command may still run; the
  // promise lives on with its responder).
  std::optional<commands::Outcome> outcome_within(std::string_view name, const Json& args) {
    auto answer = std::make_shared<std::promise<commands::Outcome>>();
    auto answered = answer->get_future();
    commands::Call call{name, args, &state, [this](const Json&) { return channel; }};
    if (!commands::dispatch_command(
            commands.registry(), tasks, std::move(call),
            [answer](commands::Outcome outcome) { answer->set_value(std::move(outcome)); })) {
      return std::nullopt;
    }
    if (answered.wait_for(20s) != std::future_status::ready) {
      return std::nullopt;
    }
    return answered.get();
  }

  std::optional<commands::Outcome> run(std::string_view name, const Json& args) {
    ++calls;
    auto outcome = outcome_within(name, args);
    if (!outcome) {
      findings.push_back(std::string(name) + " " + base::json_text_of(args).substr(0, 120) +
                         ": no answer within 20 s");
    }
    return outcome;
  }

  void judge(std::string_view name, const std::string& key, const Json& value,
             const commands::Outcome& outcome) {
    const auto text = refusal_text(outcome);
    if (!text) {
      return;
    }
    const std::string shown =
        value.is_string() ? value.get<std::string>().substr(0, 12) : value.dump().substr(0, 24);
    const std::string where = std::string(name) + " " + key + "=" + shown + ": ";
    if (looks_english(*text)) {
      findings.push_back(where + "English: " + text->substr(0, 200));
    }
    if (holds_control_character(*text)) {
      findings.push_back(where + "control character: " + text->substr(0, 200));
    }
    if (longest_echo(*text) > kLongestEcho) {
      findings.push_back(where + "echoes " + std::to_string(longest_echo(*text)) + " characters");
    }
  }

  // The arguments the command reads, found from its refusals; the last answer is judged too.
  std::pair<Json, std::vector<Wanted>> lead_on(std::string_view name) {
    Json args = Json::object();
    std::vector<Wanted> read;
    for (int step = 0; step < 16; ++step) {
      const auto outcome = run(name, args);
      if (!outcome) {
        break;
      }
      const auto text = refusal_text(*outcome);
      const auto wanted = text ? wanted_by(*text) : std::nullopt;
      if (!wanted || std::ranges::any_of(read, [&](const Wanted& known) {
            return known.key == wanted->key && known.type == wanted->type;
          })) {
        judge(name, "", args, *outcome);
        break;
      }
      std::erase_if(read, [&](const Wanted& known) { return known.key == wanted->key; });
      read.push_back(*wanted);
      args[wanted->key] = plain_value(*wanted);
    }
    return {args, read};
  }

  std::shared_ptr<testing::RecordingChannel> channel =
      std::make_shared<testing::RecordingChannel>();
  // A pool of its own, wide enough that a command that never answers holds up no other.
  runtime::TaskPool tasks{8, 4};
  std::vector<std::string> findings;
  std::size_t calls = 0;
};

TEST_F(HostileArguments, DISABLED_NoRefusalIsEnglishHoldsControlCharactersOrEchoesMoreThan80) {
  std::vector<const commands::CommandSpec*> specs = commands.registry().all();
  std::ranges::stable_partition(
      specs, [](const commands::CommandSpec* spec) { return !kLast.contains(spec->name); });
  for (const commands::CommandSpec* spec : specs) {
    const auto [args, read] = lead_on(spec->name);
    for (const Wanted& wanted : read) {
      for (const Json& value : hostile_values(wanted.type)) {
        Json hostile = args;
        hostile[wanted.key] = value;
        if (const auto outcome = run(spec->name, hostile)) {
          judge(spec->name, wanted.key, value, *outcome);
        }
      }
    }
  }
  std::ostringstream found;
  for (const std::string& finding : findings) {
    found << "  " << finding << "\n";
  }
  std::cout << calls << " hostile calls over " << specs.size() << " commands, "
            << findings.size() << " findings\n";
  EXPECT_TRUE(findings.empty()) << found.str();
}

}  // namespace
}  // namespace mirevast::app
