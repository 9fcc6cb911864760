#pragma once
// Signed in to organisation o1 at the loopback hosted backend, in the development mode, where
// local invoices are written, with the issuer in the invoice settings: the invoice commands
// through the dispatcher, the invoice settings changed member by member, and invoices issued as
// the front end issues them.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "domains/account/hosted_account_fixture.hpp"

namespace mirevast::invoicing {

inline constexpr std::string_view kAccountScope = "cloud:o1";

// 3 × 12,50 € at 19 % and 1 × 1,50 € at 7 % for "  Müller  ", issued on 2025-03-20.
inline Json new_invoice() {
  return {{"customerName", "  Müller  "},
          {"customerAddress", "Hauptstraße 1\n12345 Berlin"},
          {"issuedOn", "2025-03-20"},
          {"taxRateBp", 1900},
          {"items", Json::parse(R"([["Beratung", 3, 1250, 1900], ["Porto", 1, 150, 700]])")},
          {"currency", "EUR"}};
}

inline Json with(Json args, std::string_view key, Json value) {
  args[std::string(key)] = std::move(value);
  return args;
}

// The issuer an invoice is not booked without: name, address and a tax number.
inline Json issuer_settings() {
  return {{"issuerName", "Kelmaro GmbH"},
          {"issuerAddress", "Hafenweg 2"},
          {"issuerPostalCode", "20095"},
          {"issuerCity", "Hamburg"},
          {"issuerTaxNumber", "12/345/67890"}};
}

// A seller whose settings hold every field an XRechnung needs.
inline Json filled_settings() {
  return {{"issuerName", "Beispiel GmbH"},
          {"issuerAddress", "Hafenweg 2\n20095 Hamburg"},
          {"issuerVatId", "DE123456789"},
          {"issuerTaxNumber", "12/345/67890"},
          {"bankIban", "DE02 1203 0000 0000 2020 51"},
          {"bankBic", "BYLADEM1001"},
          {"footerNote", "Vielen Dank für Ihren Auftrag."},
          {"paymentTermsDays", 14},
          {"issuerPostalCode", "20095"},
          {"issuerCity", "Hamburg"},
          {"issuerElectronicAddress", "rechnung@beispiel.example"},
          {"issuerContactName", "Eva Beispiel"},
          {"issuerContactPhone", "+49 40 123456"},
          {"issuerContactEmail", "eva@beispiel.example"}};
}

// The buyer's fields an XRechnung needs beyond a new invoice's.
inline Json filled_buyer() {
  return {{"buyerReference", "04011000-12345-03"},
          {"customerPostalCode", "12345"},
          {"customerCity", "Berlin"},
          {"customerElectronicAddress", "einkauf@mueller.example"}};
}

// The invoice settings changed member by member, as the settings page saves them.
inline void change_invoice_settings(testing::CommandHarness& commands, const Json& changes) {
  Json settings = commands.call("get_invoice_settings", Json::object());
  settings.update(changes);
  ASSERT_EQ(commands.call("save_invoice_settings", {{"settings", settings}}), Json(nullptr));
}

class InvoiceAccountTest : public account::HostedAccountTest {
 protected:
  void SetUp() override {
    HostedAccountTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    state.runtime_mode = runtime::RuntimeMode::development;
    sign_in(account::kOlga);
    save_settings(issuer_settings());
  }

  Json call(std::string_view name, Json args = Json::object()) {
    return commands.call(name, std::move(args));
  }

  void save_settings(const Json& changes) { change_invoice_settings(commands, changes); }

  // The new invoice's id; fails the test when it is refused.
  std::int64_t issue(const Json& args) {
    const Json invoice = call("create_invoice", args);
    EXPECT_TRUE(invoice.contains("id")) << invoice.dump();
    return invoice.value("id", std::int64_t{0});
  }

  std::int64_t audits(std::string_view action) {
    return live.integer("SELECT count(*) FROM audit_logs WHERE action = '" + std::string(action) +
                        "'");
  }
};

}  // namespace mirevast::invoicing
