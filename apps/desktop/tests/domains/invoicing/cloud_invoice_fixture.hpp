#pragma once
// Signed in to organisation o1 in the shipped mode, at the loopback hosted backend that holds
// the commerce tables and functions, with the issuer in the invoice settings: the invoice
// commands through the dispatcher, the requests the backend saw, and cloud invoices created and
// paid as the front end does it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "domains/invoicing/invoice_account_fixture.hpp"
#include "support/hosted/commerce_functions.hpp"

namespace mirevast::invoicing {

// 3 × 12,50 € at the invoice's 19 % and 1 × 1,50 € at 7 % for "  Müller  ".
inline Json new_cloud_invoice() {
  return {{"customerName", "  Müller  "},
          {"customerAddress", "Hauptstraße 1\n12345 Berlin"},
          {"issuedOn", "2025-03-20"},
          {"taxRateBp", 1900},
          {"items", Json::parse(R"([{"description": "Beratung", "quantity": 3,
                                      "unitPriceCents": 1250},
                                     {"description": "Porto", "quantity": 1,
                                      "unitPriceCents": 150, "taxRateBp": 700}])")},
          {"currency", "EUR"}};
}

class CloudInvoiceTest : public account::HostedAccountTest {
 protected:
  void SetUp() override {
    HostedAccountTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    testing::serve_commerce_invoices(backend);
    sign_in(account::kOlga);
    change_invoice_settings(commands, with(issuer_settings(), "paymentTermsDays", 14));
  }

  Json call(std::string_view name, Json args = Json::object()) {
    return commands.call(name, std::move(args));
  }

  // Every request but the organisation lookup, as "METHOD target".
  std::vector<std::string> commerce_requests() {
    std::vector<std::string> seen;
    for (const auto& request : backend.requests()) {
      if (request.path() != "/rest/v1/organization_members") {
        seen.push_back(request.method + " " + request.target);
      }
    }
    return seen;
  }

  Json last_body(std::string_view target) {
    Json body;
    for (const auto& request : backend.requests()) {
      if (request.target == target) {
        body = Json::parse(request.body);
      }
    }
    return body;
  }

  // An invoice of o1 created through the command, its id.
  std::string create(Json extra = Json::object()) {
    Json args = new_cloud_invoice();
    args.update(extra);
    const Json created = call("create_cloud_invoice", args);
    EXPECT_TRUE(created.contains("id")) << created;
    return created.value("id", "");
  }

  Json pay(const std::string& invoice_id, std::int64_t cents, Json extra = Json::object()) {
    Json args = {{"invoiceId", invoice_id},
                 {"paidOn", "2025-03-25"},
                 {"amountCents", cents},
                 {"method", "bank_transfer"}};
    args.update(extra);
    return call("record_cloud_invoice_payment", args);
  }
};

}  // namespace mirevast::invoicing
