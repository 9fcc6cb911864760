#pragma once
// The mentor's commands through the dispatcher, signed out on an encrypted live database in the
// development build, whose focus reads the local invoices: goals made as the front end makes
// them, invoices and payments seeded as rows.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "support/live_commands_test.hpp"

namespace mirevast::mentor {

using mirevast::testing::message_of;

class MentorCommandsTest : public mirevast::testing::LiveCommandsTest {
 protected:
  MentorCommandsTest() : LiveCommandsTest(runtime::RuntimeMode::development) {}

  // A goal with a title, a target and, unless it is negative, recorded progress; its id.
  std::int64_t goal(std::string_view title, std::int64_t target, std::int64_t progress,
                    std::string_view start, std::string_view end) {
    const Json created = call("create_business_goal", {{"title", title},
                                                       {"goalType", "monthly_revenue"},
                                                       {"targetValueCents", target},
                                                       {"currency", "EUR"},
                                                       {"periodStart", start},
                                                       {"periodEnd", end}});
    const std::int64_t id = created.value("id", std::int64_t{0});
    EXPECT_NE(id, 0) << created.dump();
    if (progress >= 0) {
      call("record_business_goal_progress", {{"id", id}, {"currentValueCents", progress}});
    }
    return id;
  }

  std::int64_t umsatz() { return goal("Umsatz", 10000, 3000, "2025-01-01", "2025-01-31"); }

  // An issued invoice of the local account with one payment when `paid` is above 0; its id.
  std::int64_t invoice(std::string_view number, std::string_view customer, std::int64_t total,
                       std::string_view due_on, std::int64_t paid, std::string_view scope = "local",
                       std::string_view status = "issued") {
    live.exec(fmt::format(
        "INSERT INTO invoices (organization_id, invoice_number, issued_on, customer_name, "
        "subtotal_cents, tax_cents, total_cents, status, scope, due_on) VALUES (1, '{}', "
        "'2024-02-01', '{}', {}, 0, {}, '{}', '{}', '{}')",
        number, customer, total, total, status, scope, due_on));
    const std::int64_t id = live.integer("SELECT max(id) FROM invoices");
    if (paid > 0) {
      pay(id, paid);
    }
    return id;
  }

  void pay(std::int64_t invoice_id, std::int64_t cents) {
    live.exec(
        fmt::format("INSERT INTO invoice_payments (invoice_id, paid_on, amount_cents) VALUES "
                    "({}, '2024-02-10', {})",
                    invoice_id, cents));
  }
};

}  // namespace mirevast::mentor
