// mirevast-relay-double: the loopback stand-in for a TradingView relay as a program of its own,
// so that browser tests and people can connect the bridge to it. It prints its address and
// serves until it is told to stop; its /test/ routes let a test queue events and set faults.

#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "support/relay_server.hpp"
#include "support/stand_alone.hpp"

namespace {

constexpr std::string_view kHelp = R"(Usage: mirevast-relay-double [--port N] [--admin-key KEY]

Serves a stand-in for a TradingView relay on 127.0.0.1 until it receives SIGINT
or SIGTERM, and prints its address (http://127.0.0.1:<port>). Save that address
and the admin key with save_tradingview_settings, then connect the bridge.

Routes besides the relay's own:
  POST   /test/enqueue?integration=ID&id=N   queue the body as event element N
  POST   /test/fault {"path", "kind" (status, stall, cut, redirect),
                      "status", "body", "delay_ms"}
  DELETE /test/fault                         clear every fault
  POST   /test/numbering?per_integration=1   number each integration from 1
  GET    /test/log                           every request so far

Options:
  --port N         the port to listen on; 0 (the default) takes a free one
  --admin-key KEY  the admin key the relay expects (default: k1)
  --help           this text
)";

struct Arguments {
  std::uint16_t port = 0;
  std::string admin_key = "k1";
  bool help = false;
};

std::optional<Arguments> read_arguments(int argc, char** argv) {
  Arguments arguments;
  const bool read = mirevast::testing::read_options(
      argc, argv, arguments.help, [&](std::string_view name, std::string_view value) {
        if (name == "--port") {
          const auto port = mirevast::testing::port_number(value);
          arguments.port = port.value_or(0);
          return port.has_value();
        }
        if (name == "--admin-key") {
          arguments.admin_key = std::string(value);
          return true;
        }
        return false;
      });
  return read ? std::optional(arguments) : std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  const auto arguments = read_arguments(argc, argv);
  if (!arguments || arguments->help) {
    (arguments ? std::cout : std::cerr) << kHelp;
    return arguments ? 0 : 2;
  }
  try {
    mirevast::testing::StopSignals stop;
    mirevast::testing::RelayServer relay(arguments->admin_key, arguments->port);
    std::cout << relay.base_url() << std::endl;
    stop.wait();
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "mirevast-relay-double: " << error.what() << "\n";
    return 1;
  }
}
