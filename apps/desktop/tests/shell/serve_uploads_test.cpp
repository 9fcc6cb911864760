// Files a browser sends to serve mode: two are taken in at a time, and a third that finds no
// place within the wait is turned away with a German hint to try again; a long text costs less
// than three times its size while it is read into passages; and a program killed while it reads
// uploads leaves their clear-text copies only until its next start.

#include <gtest/gtest.h>
#include <signal.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "base/json.hpp"
#include "support/serve_process.hpp"
#include "support/serve_upload.hpp"

namespace mirevast::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

httplib::Headers upload_bearer(const ServeProcess& served) {
  return {{"Authorization", "Bearer " + served.token()}};
}

// The head of an upload whose body comes a few bytes at a time, so that it holds its place.
std::string upload_head(const ServeProcess& served, std::size_t length) {
  return "POST /ipc/import_ics_file HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(served.port()) +
         "\r\nAuthorization: Bearer " + served.token() +
         "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(length) +
         "\r\n\r\n{\"fileName\":\"a.ics\",\"bytes\":[";
}

TEST(ServeUploads, AThirdUploadAtOnceIsTurnedAwayWithAHintWhenNoPlaceComesFree) {
  TempProfile profile;
  ServeProcess served(profile);
  wait_until_answering(served);
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 2; ++i) {
    slow.push_back(std::make_unique<RawConnection>(served.port()));
    ASSERT_TRUE(slow.back()->send(upload_head(served, 1'000'000)));
  }
  std::atomic<bool> sending = true;
  std::thread dribbler([&] {
    while (sending) {
      for (auto& connection : slow) {
        connection->send("1,");
      }
      std::this_thread::sleep_for(500ms);
    }
  });

  httplib::Client client = loopback_client(served.port());
  client.set_read_timeout(30s);
  const auto res = client.Post("/ipc/import_ics_file", upload_bearer(served),
                               upload_body("b.ics", "BEGIN:VCALENDAR"), "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 503);
  EXPECT_EQ(res->get_header_value("Retry-After"), "10");
  EXPECT_EQ(res->body,
            "\"Es werden gerade zwei andere Dateien verarbeitet. Versuche es in ein paar Sekunden "
            "erneut.\"");
  // Other commands are answered meanwhile.
  auto mode = client.Post("/ipc/get_runtime_mode", upload_bearer(served), "{}", "application/json");
  ASSERT_TRUE(mode);
  EXPECT_EQ(mode->status, 200);

  sending = false;
  dribbler.join();
  slow.clear();  // their places come free
  const auto later = client.Post("/ipc/import_ics_file", upload_bearer(served),
                                 upload_body("c.ics", "BEGIN:VCALENDAR"), "application/json");
  ASSERT_TRUE(later);
  EXPECT_NE(later->status, 503) << later->body;
}

// Paragraphs of sentences, no two alike.
std::string long_text(std::size_t size) {
  static constexpr const char* kWords[] = {"Rechnung", "Lieferung", "Kunde", "Zahlung", "Äpfel",
                                           "und",      "mit",       "für",   "wurde",   "offen"};
  std::string text;
  text.reserve(size + 32);
  for (std::size_t i = 0; text.size() < size; ++i) {
    text += kWords[(i * 7 + i / 11) % std::size(kWords)];
    text += i % 13 == 12 ? " " + std::to_string(i) + (i % 65 == 64 ? ".\n\n" : ". ") : " ";
  }
  text.resize(size);
  return text;
}

TEST(ServeUploads, ALongTextIsReadIntoPassagesInLessThanThreeTimesItsSize) {
  constexpr std::size_t kSize = 16 * 1024 * 1024;
  TempProfile profile(Program::development);
  ServeProcess served(profile);
  wait_until_answering(served);
  const std::string body = upload_body("Bericht.txt", long_text(kSize));
  const TimedUpload timed = timed_upload(served, body, std::chrono::minutes(2));
  ASSERT_TRUE(timed.answered) << timed.answer.substr(0, 300);
  EXPECT_GT(Json::parse(timed.answer)["passages"].get<int>(), 10'000);
  EXPECT_LT(timed.rss_peak_kib - timed.rss_before_kib, 3 * kSize / 1024);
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
