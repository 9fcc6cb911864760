// The serve-mode bridge refuses every request that is not from our own page with this run's
// token, and runs nothing for it; no request, however built, stops it answering.

#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "base/json.hpp"
#include "support/pdf_objects.hpp"
#include "support/serve_process.hpp"
#include "support/text_pictures.hpp"

namespace mirevast::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kTooDeepAnswer =
    "\"Die Argumente sind zu tief verschachtelt (höchstens 64 Ebenen).\"";

// Arguments whose member "x" holds `levels` arrays, one inside the other.
std::string nested_call_arguments(std::size_t levels) {
  return R"({"x":)" + std::string(levels, '[') + std::string(levels, ']') + R"(,"y":1})";
}

// The largest body taken: a document of 64 MiB as a JSON array, four characters a byte, and
// a MiB for the rest of the arguments.
constexpr std::size_t kLargestDocument = 64 * 1024 * 1024;
constexpr std::size_t kLargestBody = 4 * kLargestDocument + 1024 * 1024;

// add_document's arguments for `size` bytes of 255, each written at its widest.
std::string widest_upload(std::size_t size) {
  std::string body = R"({"fileName":"Archiv.bin","bytes":[)";
  body.reserve(body.size() + 4 * size + 2);
  for (std::size_t i = 0; i < size; ++i) {
    body += i == 0 ? "255" : ",255";
  }
  return body + "]}";
}

class ServeModeTest : public ::testing::Test {
 protected:
  // Hundreds of megabytes go through one socket; on a loaded machine a single write or the
  // answer to a parsed upload can wait far longer than the usual client step.
  static void allow_for_large_bodies(httplib::Client& client) {
    client.set_read_timeout(std::chrono::minutes(2));
    client.set_write_timeout(std::chrono::minutes(2));
  }
  httplib::Result post(const std::string& path, httplib::Headers headers,
                       const std::string& body = "{}") {
    httplib::Client client = loopback_client(server.port());
    allow_for_large_bodies(client);
    return client.Post(path.c_str(), headers, body, "application/json");
  }
  httplib::Headers bearer() const { return {{"Authorization", "Bearer " + server.token()}}; }
  // The head of a get_runtime_mode call with the token, ending with the lines `more`.
  std::string call_head(const std::string& more) const {
    return "POST /ipc/get_runtime_mode HTTP/1.1\r\nHost: 127.0.0.1:" +
           std::to_string(server.port()) + "\r\nAuthorization: Bearer " + server.token() +
           "\r\nContent-Type: application/json\r\n" + more + "\r\n";
  }
  // A large upload is parsed, hashed and written to disk before its answer comes.
  httplib::Result post_upload(std::size_t size) {
    httplib::Client client = loopback_client(server.port());
    allow_for_large_bodies(client);
    return client.Post("/ipc/add_document", bearer(), widest_upload(size), "application/json");
  }
  // A command's answer, and how long it took.
  std::chrono::steady_clock::duration timed_command() {
    auto start = std::chrono::steady_clock::now();
    auto res = post("/ipc/get_runtime_mode", bearer());
    EXPECT_TRUE(res && res->status == 200);
    return std::chrono::steady_clock::now() - start;
  }

  TempProfile profile;
  ServeProcess server{profile};
};

TEST_F(ServeModeTest, AnswersACommandWithTheToken) {
  auto res = post("/ipc/get_runtime_mode", bearer());
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, "\"production_cloud\"");
}

// Compressing an answer at Brotli's slowest setting made a month of bookings take seconds; on
// the loopback answers go as they are.
TEST_F(ServeModeTest, AnswersGoUncompressedToAClientThatTakesBrotli) {
  httplib::Headers headers = bearer();
  headers.emplace("Accept-Encoding", "gzip, br");
  auto res = post("/ipc/get_runtime_mode", headers);
  ASSERT_TRUE(res);
  EXPECT_FALSE(res->has_header("Content-Encoding"));
  EXPECT_EQ(res->body, "\"production_cloud\"");
}

// The window libraries are the window program's alone; loading them made every start slow.
TEST_F(ServeModeTest, MapsNoWindowLibrary) {
  std::ifstream maps("/proc/" + std::to_string(server.pid()) + "/maps");
  ASSERT_TRUE(maps);
  std::string line;
  while (std::getline(maps, line)) {
    for (const char* library :
         {"libgtk-3", "libwebkit2gtk", "libjavascriptcoregtk", "appindicator"}) {
      EXPECT_EQ(line.find(library), std::string::npos) << line;
    }
  }
}

TEST_F(ServeModeTest, RefusesForeignCallers) {
  std::string host = "127.0.0.1:" + std::to_string(server.port());
  std::string origin = "http://" + host;
  struct Case {
    const char* what;
    httplib::Headers headers;
    int status;
  };
  const Case cases[] = {
      {"no token", {}, 401},
      {"wrong token", {{"Authorization", "Bearer " + std::string(64, '0')}}, 401},
      {"token without scheme", {{"Authorization", server.token()}}, 401},
      {"foreign origin",
       {{"Authorization", "Bearer " + server.token()}, {"Origin", "http://evil.example"}},
       403},
      {"foreign host",
       {{"Authorization", "Bearer " + server.token()}, {"Host", "evil.example"}},
       403},
      {"localhost name",
       {{"Authorization", "Bearer " + server.token()},
        {"Host", "localhost:" + std::to_string(server.port())}},
       403},
      {"own origin", {{"Authorization", "Bearer " + server.token()}, {"Origin", origin}}, 200},
      {"two hosts",
       {{"Authorization", "Bearer " + server.token()}, {"Host", host}, {"Host", host}},
       400},
      {"two origins",
       {{"Authorization", "Bearer " + server.token()}, {"Origin", origin}, {"Origin", origin}},
       400},
      {"two tokens",
       {{"Authorization", "Bearer " + server.token()},
        {"Authorization", "Bearer " + server.token()}},
       400},
  };
  for (const Case& c : cases) {
    auto res = post("/ipc/get_runtime_mode", c.headers);
    ASSERT_TRUE(res) << c.what;
    EXPECT_EQ(res->status, c.status) << c.what;
  }
}

TEST_F(ServeModeTest, FailuresKeepTheirJsonForm) {
  auto unknown = post("/ipc/web_searc", bearer());
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->status, 404);
  EXPECT_EQ(unknown->body, "\"Command web_searc not found\"");

  auto refused = post("/ipc/log_voice_diagnostic", bearer(), R"({"stage":1})");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 400);
  EXPECT_EQ(refused->body, "\"„stage“ muss ein Text sein.\"");
}

// Sent through a plain socket: a client that writes the whole body first races the refusal and
// the end of the connection that follows it.
TEST_F(ServeModeTest, OversizedBodyIsRefused) {
  // An announced length past the largest body is refused on the head, before a byte is sent.
  RawConnection announced(server.port());
  ASSERT_TRUE(
      announced.send(call_head("Content-Length: " + std::to_string(kLargestBody + 1) + "\r\n")));
  EXPECT_TRUE(announced.answer_head().starts_with("HTTP/1.1 413"));

  // A chunked body announces nothing: it is read up to its command's limit and refused past it.
  RawConnection chunked(server.port());
  ASSERT_TRUE(chunked.send(call_head("Transfer-Encoding: chunked\r\n")));
  const std::string chunk = "100000\r\n" + std::string(1024 * 1024, ' ') + "\r\n";
  chunked.send(chunk);
  EXPECT_TRUE(chunked.answer_head().starts_with("HTTP/1.1 413"));
  EXPECT_LT(timed_command(), 1s);
}

// Each command takes a body of its own size: most a few short texts, the upload a whole file.
// Past it the refusal says so in German, before the body is read.
TEST_F(ServeModeTest, EachCommandHasItsOwnBodyLimit) {
  const std::string small_refusal =
      R"("Die Anfrage ist zu groß. Es sind höchstens 64 KB möglich.")";
  RawConnection over_small(server.port());
  ASSERT_TRUE(over_small.send(call_head("Content-Length: 65537\r\n")));
  const std::string refused = over_small.answer_until_closed();
  EXPECT_TRUE(refused.starts_with("HTTP/1.1 413")) << refused;
  EXPECT_TRUE(refused.ends_with(small_refusal)) << refused;

  auto at_limit = post("/ipc/get_runtime_mode", bearer(),
                       R"({"x":")" + std::string(64 * 1024 - 8, 'a') + R"("})");
  ASSERT_TRUE(at_limit);
  EXPECT_EQ(at_limit->status, 200);

  auto text = post(
      "/ipc/coding_write_file", bearer(),
      R"({"project":"p","path":"a.html","content":")" + std::string(1024 * 1024, 'a') + R"("})");
  ASSERT_TRUE(text);
  EXPECT_NE(text->status, 413) << text->body.substr(0, 200);

  RawConnection over_upload(server.port());
  ASSERT_TRUE(over_upload.send(
      "POST /ipc/add_document HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port()) +
      "\r\nAuthorization: Bearer " + server.token() +
      "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(kLargestBody + 1) +
      "\r\n\r\n"));
  const std::string upload_refused = over_upload.answer_until_closed();
  EXPECT_TRUE(upload_refused.starts_with("HTTP/1.1 413"));
  EXPECT_TRUE(
      upload_refused.ends_with(R"("Die Anfrage ist zu groß. Es sind höchstens 257 MB möglich.")"))
      << upload_refused;
}

// The numbers are read into bytes as they arrive: the upload costs about its size, where a tree
// of numbers cost many times it.
TEST_F(ServeModeTest, TheLargestDocumentTravelsAsAnArrayOfNumbers) {
  const std::size_t before = resident_kib(server.pid());
  std::size_t peak_kib = 0;
  {
    ResidentPeak peak(server.pid());
    auto largest = post_upload(kLargestDocument);
    peak_kib = peak.kib();
    ASSERT_TRUE(largest) << httplib::to_string(largest.error());
    ASSERT_EQ(largest->status, 200) << largest->body.substr(0, 300);
    EXPECT_EQ(Json::parse(largest->body)["source"]["byteSize"], kLargestDocument);
  }
  EXPECT_LT(peak_kib - before, 3 * kLargestDocument / 1024);

  auto larger = post_upload(kLargestDocument + 1);
  ASSERT_TRUE(larger);
  EXPECT_EQ(larger->status, 400);
  EXPECT_EQ(Json::parse(larger->body)["message"],
            "Die Datei ist zu groß. Es sind höchstens 64 MB (67.108.864 Bytes) möglich.");
  EXPECT_LT(timed_command(), 1s);
}

// A long scan whose caller hangs up is not read to its end: text recognition stops, and the
// pages it left are named.
TEST_F(ServeModeTest, RecognitionStopsOnceTheCallerHangsUp) {
  std::vector<PdfTestPage> pages;
  for (int page = 1; page <= 40; ++page) {
    const std::string jpeg = jpeg_file(draw_text_picture(
        {"Rechnung Nummer " + std::to_string(page), "Betrag 100 EUR"}, 1000, 260, 50));
    pages.push_back({"q 595 0 0 842 0 0 cm /Im0 Do Q",
                     {{"Im0", image_xobject(1000, 260, "/DeviceGray", "/DCTDecode", jpeg)}}});
  }
  Json bytes = Json::array();
  for (const char byte : pdf_of_pages(pages)) {
    bytes.push_back(static_cast<unsigned char>(byte));
  }
  const std::string body = Json{{"fileName", "Stapel.pdf"}, {"bytes", bytes}}.dump();
  const auto documents = [this] {
    auto res = post("/ipc/list_documents", bearer());
    return res && res->status == 200 ? Json::parse(res->body) : Json::array();
  };
  {
    RawConnection caller(server.port());
    ASSERT_TRUE(caller.send(
        "POST /ipc/add_document HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port()) +
        "\r\nAuthorization: Bearer " + server.token() + "\r\nContent-Type: application/json\r\n" +
        "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body));
    // Stored and read as a picture of text: recognition has begun when the caller leaves.
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (documents().empty() && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(50ms);
    }
    ASSERT_EQ(documents().size(), 1U);
  }
  // The note of the finished reading, once it stands.
  const auto final_note = [&documents]() -> std::string {
    const Json listed = documents();
    const Json note = listed.empty() ? Json() : listed[0]["extractionError"];
    const std::string text = note.is_string() ? note.get<std::string>() : "";
    const bool settled = text.starts_with("Der Text wurde per Texterkennung") ||
                         text.starts_with("Die Seiten dieser PDF-Datei");
    return settled ? text : "";
  };
  const auto until = std::chrono::steady_clock::now() + 120s;
  std::string note = final_note();
  while (note.empty() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(100ms);
    note = final_note();
  }
  EXPECT_NE(note.find("Texterkennung abgebrochen"), std::string::npos) << note;
}

TEST_F(ServeModeTest, DeepArgumentsAreRefusedAndTheProcessLivesOn) {
  struct Case {
    std::size_t levels;  // of arrays inside the arguments object
    int status;
  };
  // 30,000 levels stay inside the small body limit, so the depth is what refuses them.
  for (Case c : {Case{30000, 400}, Case{64, 400}, Case{63, 200}}) {
    auto res = post("/ipc/get_runtime_mode", bearer(), nested_call_arguments(c.levels));
    ASSERT_TRUE(res) << c.levels;
    EXPECT_EQ(res->status, c.status) << c.levels;
    if (c.status == 400) {
      EXPECT_EQ(res->body, kTooDeepAnswer);
    }
  }
  EXPECT_LT(timed_command(), 1s);
}

TEST_F(ServeModeTest, ABodyWithoutTokenIsRefusedBeforeItIsRead) {
  const std::size_t before = resident_kib(server.pid());
  ResidentPeak peak(server.pid());
  // The refusal comes on the head alone: a server that waited for the body would not answer.
  RawConnection caller(server.port());
  ASSERT_TRUE(caller.send(
      "POST /ipc/get_runtime_mode HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port()) +
      "\r\nContent-Type: application/json\r\n"
      "Transfer-Encoding: chunked\r\n\r\n"));
  EXPECT_TRUE(caller.answer_head().starts_with("HTTP/1.1 401"));
  // The 64 MiB that follow are dropped unread until the server ends the connection.
  const std::string chunk = "100000\r\n" + std::string(1024 * 1024, 'x') + "\r\n";
  int sent_mib = 0;
  while (sent_mib < 64 && caller.send(chunk)) {
    ++sent_mib;
  }
  EXPECT_LT(peak.kib() - before, 20u * 1024);
  EXPECT_LT(timed_command(), 1s);
}

TEST_F(ServeModeTest, CommandsAreAnsweredWhileSlowCallersHoldConnections) {
  SlowCallers slow(server.port(), 100, 200ms);
  // Past the time a head may take, so that every slow caller has been closed once.
  auto until = std::chrono::steady_clock::now() + 4s;
  while (std::chrono::steady_clock::now() < until) {
    EXPECT_LT(timed_command(), 1s);
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_GE(slow.closed_by_server(), 100);
}

// Heads sent whole with half their bodies wait in the gate, not on a worker, and are closed
// once a request's time is up.
TEST_F(ServeModeTest, HalfSentRequestsAreClosedAndHoldNoWorker) {
  std::vector<std::unique_ptr<RawConnection>> half_sent;
  for (int i = 0; i < 200; ++i) {
    half_sent.push_back(std::make_unique<RawConnection>(server.port()));
    ASSERT_TRUE(half_sent.back()->send(call_head("Content-Length: 100\r\n") + "{\"x\":"));
  }
  EXPECT_LT(timed_command(), 1s);
  std::this_thread::sleep_for(5s);
  int closed = 0;
  for (const auto& connection : half_sent) {
    closed += connection->closed_by_server();
  }
  EXPECT_EQ(closed, 200);
  EXPECT_LT(timed_command(), 1s);
}

TEST_F(ServeModeTest, CommandsAreAnsweredWhileManyEventStreamsAreOpen) {
  std::vector<std::unique_ptr<RawConnection>> streams;
  for (int i = 0; i < 32; ++i) {
    streams.push_back(std::make_unique<RawConnection>(server.port()));
    streams.back()->send(
        "GET /events HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port()) +
        "\r\nAuthorization: Bearer " + server.token() + "\r\n\r\n");
  }
  std::this_thread::sleep_for(500ms);
  EXPECT_LT(timed_command(), 1s);
  // The newest streams stay; each older one was closed as a newer one came.
  int closed = 0;
  for (auto& stream : streams) {
    closed += stream->closed_by_server() ? 1 : 0;
  }
  EXPECT_EQ(closed, 32 - 8);
}

}  // namespace
}  // namespace mirevast::testing
