// mirevast-hosted-backend: the loopback stand-in for the hosted backend as a program of its
// own, so that browser tests and people can point the real program at it. It prints its
// address and publishable key, one a line, and serves until it is told to stop.

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "support/hosted/ai_chat_function.hpp"
#include "support/hosted/hosted_backend.hpp"
#include "support/hosted/seed.hpp"
#include "support/stand_alone.hpp"

namespace {

// Goes to standard output for --help and to standard error when the arguments cannot be read. It
// is the description of the seed format that a user of the program gets to see, so a change to the
// members that serve() or ai_chat_rounds() read belongs in this text as well.
constexpr std::string_view kHelp = R"(Usage: mirevast-hosted-backend [--port N] [--seed FILE]

Serves a stand-in for the hosted backend (authentication, REST tables, database
functions) on 127.0.0.1 until it receives SIGINT or SIGTERM. It prints two lines:
its address (http://127.0.0.1:<port>) and the publishable key it expects in the
"apikey" header. Give both to the program with save_cloud_settings (the functions
address is the address followed by /functions/v1). SIGUSR1 takes it off the
network (its port closed, nothing answers), SIGUSR2 brings it back on the same
port with its accounts, sessions and tables as they were; each prints "away" or
"back" once done.

Options:
  --port N     the port to listen on; 0 (the default) takes a free one
  --seed FILE  a JSON seed instead of the built-in one; members, all optional:
                 "publishable_key": text, "access_token_lifetime": seconds,
                 "email_confirmation": true/false,
                 "sql": a script or an array of scripts (the domains' tables),
                 "organizations": [{"id", "name"}],
                 "users": [{"email", "password", "id", "status",
                            "email_confirmed", "memberships":
                              [{"organization_id", "role"}]}],
                 "serve": hosted parts to add, of "identity" (the
                   assistant identity's table), "migration" (the
                   targets of moving local data into the cloud),
                   "commerce" (the money tables and invoice functions),
                   "payouts" (the money tables and payout functions),
                   "banking" (the banking tables and the statement import),
                   "networking" (the leads and outreach templates with
                   the default-template functions), "research" (the
                   research, e-mail and ranking functions), "subscriptions"
                   (the customer subscriptions and shop connection),
                   "memory" (the account's memories),
                 "faults": [{"method", "path_prefix", "action" (answer,
                   delay, cut_body, malformed_json, serve_then_cut),
                   "status", "body", "delay_ms", "times", "skip"}],
                 "operators": {"emails": [...], "members": N}: the
                   administration function, open to these operators
                   only, over N generated members,
                 "ai_chat": the hosted chat's rounds, each {"text"} or
                   {"tool_use": {"name", "input"}}; a request with n
                   answers of the assistant gets the n-th, the last
                   one after that (without it: "Hallo")
               Without it there is one organisation "Demo GmbH" and its owner
               demo@mirevast.test with the password "mirevast-demo".
  --help       this text
)";

// What the command line asked for. The defaults stand for a call without options: port 0 and no
// seed file, which makes serve() use the built-in seed.
struct Arguments {
  std::uint16_t port = 0;
  std::optional<std::string> seed;
  bool help = false;
};

// Returns nothing when the command line cannot be used, which main() turns into the help text and
// exit code 2. The callback handles the options that carry a value and writes them straight into
// the local struct; the help flag is handed over by reference.
std::optional<Arguments> read_arguments(int argc, char** argv) {
  Arguments arguments;
  const bool read = mirevast::testing::read_options(
      argc, argv, arguments.help, [&](std::string_view name, std::string_view value) {
        if (name == "--port") {
          const auto port = mirevast::testing::port_number(value);
          // A value that is no port number stores 0 here, but that 0 is never used: the next line
          // answers false, so the whole command line is refused instead of quietly taking a free
          // port.
          arguments.port = port.value_or(0);
          return port.has_value();
        }
        if (name == "--seed") {
          arguments.seed = std::string(value);
          return true;
        }
        // An option name that is neither of the two is refused, so a misspelt one does not pass
        // unnoticed.
        return false;
      });
  return read ? std::optional(arguments) : std::nullopt;
}

// The seed's chat rounds: a text streamed as it is, or one proposed tool call.
std::vector<mirevast::testing::AiChatScript> ai_chat_rounds(const mirevast::Json& rounds) {
  std::vector<mirevast::testing::AiChatScript> scripts;
  for (const auto& round : rounds) {
    // A round without "tool_use" is a text round, and one that lacks "text" too streams an empty
    // text. When both members are present the tool call wins and the text is ignored.
    if (!round.contains("tool_use")) {
      scripts.push_back(mirevast::testing::streamed_reply({round.value("text", std::string())}));
      continue;
    }
    const auto& call = round["tool_use"];
    // Each round adds exactly one script, so the number is the round's place in the list, counted
    // from 1, and no two calls share an id. With the rounds text, tool call, tool call the ids are
    // toolu_2 and toolu_3.
    const std::string id = "toolu_" + std::to_string(scripts.size() + 1);
    mirevast::testing::AiChatScript proposal;
    // The call is followed by the closing line, so the round ends with the proposal. A missing
    // name becomes an empty text and a missing input an empty object.
    proposal.lines = {
        mirevast::testing::tool_use_line(id, call.value("name", ""),
                                         call.value("input", mirevast::Json::object())),
        mirevast::testing::done_line()};
    scripts.push_back(std::move(proposal));
  }
  return scripts;
}

// Runs the backend until a signal other than SIGUSR1 and SIGUSR2 arrives and returns the exit
// code. An unreadable seed file ends it with 1 before anything is started; exceptions from the
// later steps pass through to main().
int serve(const Arguments& arguments) {
  mirevast::Json seed = mirevast::testing::built_in_seed();
  if (arguments.seed) {
    auto read = mirevast::testing::read_seed_file(*arguments.seed);
    if (!read) {
      std::cerr << read.error() << "\n";
      return 1;
    }
    // The file replaces the built-in seed as a whole and nothing is merged: a file without "users"
    // does not get the demo owner back.
    seed = std::move(*read);
  }
  // Set up before the address is printed, so a caller that reads the address and sends SIGUSR1 at
  // once finds the signal registered. As locals go in reverse order, it also outlives the backend.
  mirevast::testing::StopSignals signals({SIGUSR1, SIGUSR2});
  mirevast::testing::HostedBackend backend(
      {arguments.port, seed.value("publishable_key", std::string())});
  mirevast::testing::apply_seed(backend, seed);
  // A signed-in chat has its answer: "Hallo", streamed, unless the seed scripts its rounds.
  const auto chat = mirevast::testing::AiChatFunction::serve(backend);
  if (seed.contains("ai_chat")) {
    chat->script(ai_chat_rounds(seed["ai_chat"]));
  }
  // Printed only after the seed and the chat rounds are in place, so whoever waits for these two
  // lines finds the accounts ready. std::endl flushes; through a pipe the lines could otherwise
  // sit in the buffer while the reader waits for them.
  std::cout << backend.url() << "\n" << backend.publishable_key() << std::endl;
  for (int received = signals.wait(); received == SIGUSR1 || received == SIGUSR2;
       received = signals.wait()) {
    if (received == SIGUSR1) {
      backend.go_away();
      // Written and flushed after go_away() has returned, so a test can wait for this word instead
      // of sleeping. "back" below works the same way.
      std::cout << "away" << std::endl;
    } else {
      backend.come_back();
      std::cout << "back" << std::endl;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const auto arguments = read_arguments(argc, argv);
  // Covers two cases with one text: unreadable arguments end with exit code 2, a request for help
  // with 0. Code 1 is left for failures while starting or serving.
  if (!arguments || arguments->help) {
    (arguments ? std::cout : std::cerr) << kHelp;
    return arguments ? 0 : 2;
  }
  // Seeding runs scripts that may throw, for example on SQL the engine refuses. Caught here, the
  // reason reaches standard error and the exit code is 1 instead of an abort.
  try {
    return serve(*arguments);
  } catch (const std::exception& error) {
    std::cerr << "mirevast-hosted-backend: " << error.what() << "\n";
    return 1;
  }
}
