/*
 * Serves the two routes through handlers that run on the server's threads while the test reads the
 * figures. The name, the pieces and the pace stay unchanged after construction and are read
 * without the lock; mutex_ guards the chat count and the two times. Each chat clears the times,
 * then streams through a provider that writes one line a call and notes when the first piece and
 * the end went out.
 */
#include "support/streaming_model.hpp"

#include <thread>

#include "base/json.hpp"
#include "support/local_http_server.hpp"

namespace mirevast::testing {

StreamingModel::StreamingModel(std::string model, std::vector<std::string> pieces,
                               std::chrono::milliseconds pace)
    : model_(std::move(model)), pieces_(std::move(pieces)), pace_(pace) {
  // Made last, once the members its handlers use are set; server_ is also declared last and so
  // destroyed first.
  server_ = std::make_unique<LocalHttpServer>([this](httplib::Server& server) {
    server.Get("/api/tags", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content(Json{{"models", {{{"name", model_}, {"model", model_}}}}}.dump(),
                           "application/json");
    });
    server.Post("/api/chat", [this](const httplib::Request&, httplib::Response& response) {
      {
        std::lock_guard lock(mutex_);
        chats_ += 1;
        first_piece_at_.reset();
        ended_at_.reset();
      }
      // The provider keeps next for its own response, so each chat starts at the first piece.
      response.set_chunked_content_provider(
          "application/x-ndjson",
          [this, next = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
            // The wait precedes the closing line too: 3 pieces at 10 ms leave at about 10, 20 and
            // 30 ms and the end at 40, so about 30 ms lie between the two times for an eval_count
            // of 3.
            std::this_thread::sleep_for(pace_);
            if (next == pieces_.size()) {
              const std::string end =
                  Json{{"done", true}, {"prompt_eval_count", 1}, {"eval_count", pieces_.size()}}
                      .dump() +
                  "\n";
              sink.write(end.data(), end.size());
              sink.done();
              std::lock_guard lock(mutex_);
              ended_at_ = Clock::now();
              return true;
            }
            const std::string line =
                Json{{"message", {{"role", "assistant"}, {"content", pieces_[next]}}},
                     {"done", false}}
                    .dump() +
                "\n";
            // Noted before the write, so the span includes sending the first piece.
            if (next++ == 0) {
              std::lock_guard lock(mutex_);
              first_piece_at_ = Clock::now();
            }
            // A failed write returns false, which ends the stream.
            return sink.write(line.data(), line.size());
          });
    });
  });
}

// Defined here because unique_ptr needs the complete LocalHttpServer to delete it.
StreamingModel::~StreamingModel() = default;

std::string StreamingModel::url() const {
  return server_->url("");
}

int StreamingModel::chats() const {
  std::lock_guard lock(mutex_);
  return chats_;
}

std::optional<StreamingModel::Clock::time_point> StreamingModel::first_piece_at() const {
  std::lock_guard lock(mutex_);
  return first_piece_at_;
}

std::optional<StreamingModel::Clock::time_point> StreamingModel::ended_at() const {
  std::lock_guard lock(mutex_);
  return ended_at_;
}

std::vector<std::string> answer_words(int words) {
  // Sixty words; a longer answer says them again.
  static const std::vector<std::string> text{
      "Gern.",        "Im",          "letzten",   "Monat",
      "kamen",        "zwölf",       "Zahlungen", "herein,",
      "zusammen",     "vier",        "Tausend",   "Euro.",
      "Die",          "größte",      "stammt",    "von",
      "einem",        "Stammkunden", "aus",       "Köln,",
      "die",          "kleinste",    "war",       "eine",
      "Rückzahlung.", "Offen",       "sind",      "zwei",
      "Rechnungen",   "vom",         "Frühjahr;", "ich",
      "kann",         "dir",         "eine",      "Erinnerung",
      "vorbereiten.", "Soll",        "ich",       "die",
      "Ausgaben",     "des",         "Quartals",  "zusammenfassen",
      "und",          "mit",         "dem",       "Vorjahr",
      "vergleichen,", "damit",       "du",        "vor",
      "dem",          "Gespräch",    "mit",       "der",
      "Bank",         "alles",       "beisammen", "hast?"};
  // Piece 60 is "Gern." again, now with a blank before it; zero or fewer words give no pieces.
  std::vector<std::string> pieces;
  for (int i = 0; i < words; ++i) {
    const std::string& word = text[static_cast<std::size_t>(i) % text.size()];
    pieces.push_back(i == 0 ? word : " " + word);
  }
  return pieces;
}

}  // namespace mirevast::testing
