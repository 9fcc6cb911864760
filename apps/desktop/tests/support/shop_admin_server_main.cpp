// mirevast-shop-double: the TLS stand-in of a store's Admin API and OAuth
// (support/shop_admin_server.hpp) as a program of its own, so that browser tests against the
// development program can connect a shop. It prints one line, the connect-to mapping and the CA
// file for MIREVAST_TEST_CONNECT_TO and MIREVAST_TEST_CA_FILE, and serves until it is told to
// stop.

#include <iostream>
#include <string_view>

#include "support/shop_admin_server.hpp"
#include "support/stand_alone.hpp"

namespace {

constexpr std::string_view kShopDoubleHelp = R"(Usage: mirevast-shop-double

Serves a stand-in for the store demo.myshopify.com over TLS on 127.0.0.1 until it
receives SIGINT or SIGTERM, and prints "<connect-to> <ca-file>". Its app is client
id "id" with the secret "s3"; a connect grants the scope "read_orders", and the shop
is called "Demo".
)";

}  // namespace

int main(int argc, char** argv) {
  bool help = false;
  if (!mirevast::testing::read_options(argc, argv, help,
                                       [](std::string_view, std::string_view) { return false; }) ||
      help) {
    (help ? std::cout : std::cerr) << kShopDoubleHelp;
    return help ? 0 : 2;
  }
  try {
    mirevast::testing::StopSignals stop;
    mirevast::testing::ShopAdminServer store;
    store.set_app("id", "s3");
    store.set_granted_scope("read_orders");
    store.set_shop({{"name", "Demo"}, {"domain", "demo.myshopify.com"}});
    std::cout << store.connect_to() << " " << store.ca_file() << std::endl;
    stop.wait();
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "mirevast-shop-double: " << error.what() << "\n";
    return 1;
  }
}
