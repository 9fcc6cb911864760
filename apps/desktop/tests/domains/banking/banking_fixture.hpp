#pragma once
// Signed in to organisation o1 at the loopback hosted backend that holds the banking tables and
// the statement import: statement files written for a test, the banking commands through the
// dispatcher, and every event with the time it was sent.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "domains/account/hosted_account_fixture.hpp"
#include "support/hosted/banking_functions.hpp"
#include "support/live_database.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::banking {

// Four bookings, two of them identical, one with grouped thousands.
inline constexpr std::string_view kStatementCsv =
    "Datum,Beschreibung,Betrag,Transaktions-ID\n2024-03-01,Adobe Abo,-12.50,A1\n"
    "2024-03-01,Kaffee,-4.50,\n2024-03-01,Kaffee,-4.50,\n"
    "2024-03-05,Kundenzahlung Müller,\"1.234,00\",K9\n";

class TimedEvents : public runtime::EventSink {
 public:
  struct Sent {
    std::chrono::steady_clock::time_point at;
    std::string name;
    Json payload;
  };

  void emit(std::string_view name, const Json& payload) override {
    const std::lock_guard lock(mutex_);
    sent_.push_back({std::chrono::steady_clock::now(), std::string(name), payload});
  }

  std::vector<Sent> sent() const {
    const std::lock_guard lock(mutex_);
    return sent_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Sent> sent_;
};

class BankingTest : public account::HostedAccountTest {
 protected:
  void SetUp() override {
    HostedAccountTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    testing::serve_banking(backend);
    state.events = events;
    sign_in(account::kOlga);
  }

  Json call(std::string_view name, Json args = Json::object()) {
    return commands.call(name, std::move(args));
  }

  // The dispatcher's refusal of an argument of the wrong type, before the command runs.
  static bool refuses_argument(const Json& answer, std::string_view key) {
    return answer.is_string() &&
           answer.get<std::string>().starts_with("„" + std::string(key) + "“");
  }

  // A statement file of the test, its path.
  std::string statement(const std::string& name, std::string_view bytes = kStatementCsv) {
    const auto path = files.root() / name;
    testing::write_bytes(path, std::string(bytes));
    return path.string();
  }

  Json import(const std::string& path) {
    return call("import_bank_statement", {{"sourcePath", path}});
  }

  Json import_cloud(const std::string& path) {
    return call("import_bank_statement_cloud", {{"sourcePath", path}});
  }

  std::int64_t count(const std::string& table) {
    return live.integer("SELECT count(*) FROM " + table);
  }

  // An import reads its statement's text after it answers: true once no original waits for it.
  bool statements_read() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (live.integer("SELECT count(*) FROM sources WHERE state = 'stored'") > 0) {
      if (std::chrono::steady_clock::now() > until) {
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

  testing::TempProfile files;
  std::shared_ptr<TimedEvents> events = std::make_shared<TimedEvents>();
};

}  // namespace mirevast::banking
