// A program killed while it reads files a browser sent to serve mode leaves their clear-text
// copies only until its next start.

#include <gtest/gtest.h>
#include <signal.h>

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "support/serve_process.hpp"
#include "support/serve_upload.hpp"

namespace mirevast::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

httplib::Headers upload_bearer(const ServeProcess& served) {
  return {{"Authorization", "Bearer " + served.token()}};
}

// Bookings enough that reading them takes a while.
std::string statement_csv(int rows, int seed) {
  std::string csv = "Datum,Beschreibung,Betrag,Transaktions-ID\n";
  for (int i = 0; i < rows; ++i) {
    csv += "2024-03-" + std::to_string(10 + i % 18) + ",Kundenzahlung " + std::to_string(i) + ",-" +
           std::to_string(1 + i % 900) + ".50,T" + std::to_string(seed) + "-" + std::to_string(i) +
           "\n";
  }
  return csv;
}

bool holds_a_staged_file(const fs::path& uploads) {
  std::error_code error;
  for (fs::recursive_directory_iterator it(uploads, error), end; !error && it != end;
       it.increment(error)) {
    if (it->is_regular_file(error) && it->file_size(error) > 0) {
      return true;
    }
  }
  return false;
}

std::size_t entries_in(const fs::path& folder) {
  std::error_code error;
  std::size_t count = 0;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    ++count;
  }
  return count;
}

TEST(ServeUploads, AKilledProgramsStagedCopiesAreGoneAfterItsNextStart) {
  TempProfile profile(Program::development);
  const fs::path temp = profile.root() / "tmp";
  fs::create_directories(temp);
  profile.set_variable("TMPDIR", temp.string());
  const fs::path uploads = profile.data_dir() / "uploads";
  {
    ServeProcess served(profile);
    wait_until_answering(served);
    std::vector<std::thread> senders;
    for (int i = 0; i < 3; ++i) {
      senders.emplace_back([&, i] {
        httplib::Client client = loopback_client(served.port());
        client.set_read_timeout(60s);
        client.set_write_timeout(60s);
        client.Post(
            "/ipc/import_bank_statement", upload_bearer(served),
            upload_body("Kontoauszug-" + std::to_string(i) + ".csv", statement_csv(200'000, i)),
            "application/json");
      });
    }
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!holds_a_staged_file(uploads) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(holds_a_staged_file(uploads)) << "no upload was staged";
    ::kill(served.pid(), SIGKILL);
    for (std::thread& sender : senders) {
      sender.join();
    }
    ASSERT_TRUE(holds_a_staged_file(uploads));  // what the kill left
  }
  ServeProcess again(profile);
  wait_until_answering(again);
  EXPECT_EQ(entries_in(uploads), 0u);
  EXPECT_EQ(entries_in(temp), 0u);
}

}  // namespace
}  // namespace mirevast::testing
