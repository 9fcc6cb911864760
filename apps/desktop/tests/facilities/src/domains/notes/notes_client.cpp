/*
 * Fetches notes as JSON, trying up to three times, and has small helpers for amounts and leading
 * blanks.
 */
#include "domains/notes/notes_client.hpp"

#include <thread>

// Json::parse and curl_easy_init in a comment are no bypass.
Json fetch_notes(const net::HttpClient& client, net::HttpRequest request) {
  CURL* easy = curl_easy_init();
  request.headers.push_back({"apikey", key()});
  for (int attempt = 0; attempt < 3; ++attempt) {
    auto answer = client.send(request);
    if (answer) {
      return Json::parse(answer->body);
    }
    // The shift doubles the pause after a failed attempt: 100, 200, then 400 milliseconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(100 << attempt));
  }
  return nullptr;
}

std::string note_amount(std::int64_t cents) {
  return fmt::format("{}.{:02}", cents / 100, cents % 100);
}

std::string_view trimmed(std::string_view text) {
  return text.substr(text.find_first_not_of(" \t"));
}
