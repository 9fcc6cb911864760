// Files a browser sends to serve mode: two are taken in at a time, and a third that finds no
// place within the wait is turned away with a German hint to try again; the largest text, one
// line of words, costs at most three times its size while it is read into passages, two at
// once at most six; a full disk is told in German and keeps no partial file; and a program
// killed while it reads uploads leaves their clear-text copies only until its next start.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "base/json.hpp"
#include "platform/file_error_text.hpp"
#include "support/serve_process.hpp"
#include "support/serve_upload.hpp"
#include "support/small_disk.hpp"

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

std::size_t entries_in(const fs::path& folder) {
  std::error_code error;
  std::size_t count = 0;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    ++count;
  }
  return count;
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
  // A file is staged once its upload holds a place and its bytes begin.
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (entries_in(profile.data_dir() / "uploads") < 2 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_EQ(entries_in(profile.data_dir() / "uploads"), 2u);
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

// Sentences of words and numbers with no line break at all, different for every seed: the
// text a passage split must cut without indexing it whole.
std::string one_line_text(std::size_t size, unsigned seed) {
  static constexpr const char* kWords[] = {"Rechnung", "Lieferung", "Kunde", "Zahlung", "Äpfel",
                                           "und",      "mit",       "für",   "wurde",   "offen"};
  std::string text;
  text.reserve(size);
  for (std::size_t i = seed;; ++i) {
    const std::string word = std::string(kWords[(i * 7 + i / 11) % std::size(kWords)]) +
                             (i % 13 == 12 ? " " + std::to_string(i) + ". " : " ");
    if (text.size() + word.size() > size) {
      break;
    }
    text += word;
  }
  text.append(size - text.size(), ' ');
  return text;
}

struct PostedAtOnce {
  std::size_t high_water_kib = 0;      // above what the program held before
  std::vector<std::int64_t> passages;  // each answer's count; -1 for a refusal
  std::string refusals;
};

// Text documents sent at once, as the documents page sends them.
PostedAtOnce post_at_once(ServeProcess& served, const std::vector<std::string>& texts) {
  reset_peak_resident(served.pid());
  const std::size_t before = resident_kib(served.pid());
  std::vector<std::future<httplib::Result>> sent;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    sent.push_back(std::async(std::launch::async, [&served, &texts, i] {
      httplib::Client client = loopback_client(served.port());
      client.set_read_timeout(std::chrono::minutes(4));
      client.set_write_timeout(std::chrono::minutes(4));
      return post_upload(client, upload_bearer(served), "/ipc/add_document",
                         "Bericht-" + std::to_string(i) + ".txt", texts[i]);
    }));
  }
  PostedAtOnce posted;
  for (auto& one : sent) {
    const httplib::Result res = one.get();
    const bool stored = res && res->status == 200;
    posted.passages.push_back(stored ? Json::parse(res->body)["passages"].get<std::int64_t>() : -1);
    posted.refusals += stored ? "" : (res ? res->body.substr(0, 300) : "no answer") + "\n";
  }
  posted.high_water_kib = peak_resident_kib(served.pid()) - before;
  return posted;
}

TEST(ServeUploads, TheLargestTextCostsAtMostThreeTimesItsSizeAndTwoAtOnceSix) {
  constexpr std::size_t kSize = 64 * 1024 * 1024;
  // Read whole: passages of at most 1,200 characters, hardly any of them two bytes.
  constexpr std::int64_t kFewestPassages = kSize / 1300;
  TempProfile profile(Program::development);
  ServeProcess served(profile);
  wait_until_answering(served);

  const PostedAtOnce one = post_at_once(served, {one_line_text(kSize, 0)});
  ASSERT_EQ(one.passages.size(), 1u);
  ASSERT_GT(one.passages[0], kFewestPassages) << one.refusals;
  EXPECT_LE(one.high_water_kib, 3 * kSize / 1024);

  const PostedAtOnce two = post_at_once(served, {one_line_text(kSize, 1), one_line_text(kSize, 2)});
  ASSERT_EQ(two.passages.size(), 2u);
  EXPECT_GT(two.passages[0], kFewestPassages) << two.refusals;
  EXPECT_GT(two.passages[1], kFewestPassages) << two.refusals;
  EXPECT_LE(two.high_water_kib, 6 * kSize / 1024);
  std::cout << "figure: high-water above the program at rest, one 64 MiB text "
            << one.high_water_kib / 1024 << " MiB, two at once " << two.high_water_kib / 1024
            << " MiB\n";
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

// Every partial file below the folder: a staged upload's or an original's fragment.
std::vector<fs::path> partial_files(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.path().extension() == ".part") {
      found.push_back(entry.path());
    }
  }
  return found;
}

TEST(ServeUploads, AFullDiskIsToldInGermanOnUploadAndImportAndKeepsNoPartialFile) {
  TempProfile profile(Program::development);
  auto disk = SmallDisk::mount_on(profile.data_dir().parent_path(), 32 * 1024 * 1024);
  if (!disk) {
    GTEST_SKIP() << "no tmpfs of the test's own on this machine";
  }
  ServeProcess served(profile);
  wait_until_answering(served);
  httplib::Client client = loopback_client(served.port());
  const auto message = [](const httplib::Result& res) {
    return res && res->status == 400 ? Json::parse(res->body)["message"].get<std::string>()
                                     : std::string("no refusal");
  };

  // No room for the sent file itself.
  disk->leave_free(1024 * 1024);
  const auto upload = post_upload(client, upload_bearer(served), "/ipc/add_document", "Bericht.txt",
                                  std::string(2 * 1024 * 1024, 'a'));
  EXPECT_EQ(message(upload), platform::disk_full_text());
  EXPECT_EQ(partial_files(profile.data_dir()), std::vector<fs::path>{});

  // Room for the sent file, not for the original kept of it.
  disk->leave_free(3 * 1024 * 1024);
  const auto kept = post_upload(client, upload_bearer(served), "/ipc/add_document", "Bericht.txt",
                                std::string(2 * 1024 * 1024, 'a'));
  EXPECT_EQ(message(kept), platform::disk_full_text());
  EXPECT_EQ(partial_files(profile.data_dir()), std::vector<fs::path>{});

  // Room for the statement and its original, none for its bookings.
  const std::string csv = statement_csv(8'000, 1);
  disk->leave_free(2 * csv.size() + 256 * 1024);
  const auto import = post_upload(client, upload_bearer(served), "/ipc/import_bank_statement",
                                  "Kontoauszug.csv", csv);
  EXPECT_EQ(message(import), platform::disk_full_text());
  EXPECT_EQ(partial_files(profile.data_dir()), std::vector<fs::path>{});
  const auto imports =
      client.Post("/ipc/list_bank_imports", upload_bearer(served), "{}", "application/json");
  ASSERT_TRUE(imports);
  EXPECT_EQ(imports->body, "[]");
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
