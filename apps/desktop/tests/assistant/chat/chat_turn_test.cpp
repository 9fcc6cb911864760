// One chat turn through send_message, on an encrypted live database, with the providers
// pointed at a loopback Ollama: what the page receives on the channel, what is stored, and
// what the provider is asked.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

#include "assistant/chat/api_service_health.hpp"
#include "assistant/chat/chat_turn_fixture.hpp"
#include "support/local_http_server.hpp"

namespace mirevast::chat {
namespace {

using namespace std::chrono_literals;

// Runs turns from the command call to the stored row and compares what the page was sent, what the
// database holds and what the provider was asked. A turn sends its tokens and notes first and
// closes with one "done" or "error" line; "done" names the stored message, which ties channel and
// database together. Recorded requests and channel lines add up within a test, so tests with
// several turns count from a mark or put in a new channel. Stops need a second thread, since send
// returns only when the turn is over.
constexpr std::string_view kQuestion =
    "Hallo Mirevast, kannst du bitte meine Rechnungen von März zeigen?";

// The marker is split over two pieces, so neither holds a whole one. It has to be missing from the
// tokens and from the stored text alike.
TEST_F(ChatTurnTest, StreamsTheAnswerWithoutMarkersAndStoresItInANewConversation) {
  ollama.answer_deltas({"Hal", "lo <memory_", "context>Welt"});
  EXPECT_EQ(send({{"content", kQuestion}, {"generationId", "g1"}}), Json(nullptr));

  const auto lines = channel->lines();
  // Fatal, because the indexed reads below need all four lines.
  ASSERT_EQ(lines.size(), 4u);
  for (const std::string& line : lines) {
    EXPECT_TRUE(line.starts_with(R"({"generationId":"g1","type":)")) << line;
  }
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(event(i)["type"], "token");
    EXPECT_EQ(event(i)["content"], (std::array{"Hal", "lo ", "Welt"}[i]));
  }
  const Json done = event(3);
  EXPECT_EQ(done["type"], "done");

  // The call names no provider, model or module, so the row shows what a new conversation takes by
  // itself. The title is made from the question: greeting, polite opening and question mark go,
  // and "meine" gets a capital letter.
  EXPECT_EQ(live.text("SELECT provider || ' / ' || model || ' / ' || module || ' / ' || scope || "
                      "' / ' || title FROM conversations"),
            "ollama / llama3.1 / chat / local / Meine Rechnungen von März zeigen");
  EXPECT_EQ(done["conversationId"], live.integer("SELECT id FROM conversations"));
  EXPECT_EQ(live.text("SELECT content FROM messages WHERE role = 'assistant'"), "Hallo Welt");
  EXPECT_EQ(done["messageId"], live.integer("SELECT id FROM messages WHERE role = 'assistant'"));
  EXPECT_EQ(live.text("SELECT content FROM messages WHERE role = 'user'"), kQuestion);

  const auto [model, last] = last_request();
  EXPECT_EQ(model, "llama3.1");
  // Compares the whole message, so nothing may be added to the user's own words; context travels
  // in other messages.
  EXPECT_EQ(last, (Json{{"role", "user"}, {"content", kQuestion}}));
}

// Every key of `expected` stands in `actual` with the same value.
bool has_members(const Json& actual, const Json& expected) {
  // Looks one way only: further keys in the message, such as ids that differ from run to run, do
  // not matter.
  for (const auto& [key, value] : expected.items()) {
    // The check for the key comes first because reading a missing key of a const object is
    // undefined in the JSON library.
    if (!actual.contains(key) || actual[key] != value) {
      return false;
    }
  }
  return true;
}

// The checks around the model: what the context tells it before it answers, and what follows
// a wrong date or sum after the page has seen it. The stored text is the checked one.
TEST_F(ChatTurnTest, ComputedFactsReachTheModelAndWrongAnswersAreCorrectedBeforeDone) {
  // The named items give 10.000 − 3.000 = 7.000, which is what the model answers. The figure is
  // therefore not corrected, but a note says which costs the question left out.
  constexpr std::string_view kFcf =
      "Umsatz 10.000 €, Fixkosten 3.000 €, wie hoch ist mein freier Cashflow?";
  // January 31 plus 29 days is February 29 in a leap year, so plus 30 is March 1 and the first
  // answer is one day short. 19 % of 1.250 is 237,50, which the third answer gets wrong by two
  // swapped digits. "10-12 Uhr" looks like a subtraction but is a time span and must bring no
  // computed result into the request.
  const struct {
    std::string_view question;
    std::vector<std::string> deltas;  // none: the model must not be asked
    std::vector<Json> events;         // the members each channel message must carry, in order
    // Empty means that the stored text is just what the page was shown. Otherwise it differs: the
    // page sees the wrong value and then a correction, while the stored answer has the right value
    // in place.
    std::string stored;
    std::string note;    // in a system message of the request
    // Has a meaning only together with a note; otherwise any system message may carry it.
    bool note_last;      // the request's very last message
    std::string absent;  // in no message of the request
    // Empty leaves the diagnostics unchecked for that case.
    std::string diagnostics;
  } cases[] = {
      {"Was ist der 31.01.2024 plus 30 Tage?",
       {"Das ist der ", "29.02.2024."},
       {{{"content", "Das ist der "}},
        {{"content", "29.02.2024."}},
        {{"content",
          "\n\nKorrektur: Das Datum ist der 1. März 2024 — 31.01.2024 + 30 Tage, mit Schaltjahr "
          "gerechnet."}},
        {{"type", "done"}}},
       "Das ist der 1. März 2024.",
       "31.01.2024 + 30 Tage = 01.03.2024. Verwende in deiner Antwort exakt dieses Ergebnis.",
       false,
       "GEPRÜFTES RECHENERGEBNIS",
       {}},
      {"Was ist der 31.01.2024 plus 30 Tage?",
       {"Das ist der 01.03.2024."},
       {{{"content", "Das ist der 01.03.2024."}}, {{"type", "done"}}},
       "Das ist der 01.03.2024.",
       "31.01.2024 + 30 Tage = 01.03.2024.",
       false,
       {},
       {}},
      {"Was sind 19 % von 1.250?",
       {"Das sind ", "273,50 €."},
       {{{"content", "Das sind "}},
        {{"content", "273,50 €."}},
        {{"content", "\n\nKorrektur: Das Ergebnis ist 237,50, nicht 273,50."}},
        {{"type", "done"}}},
       "Das sind 237,50 €.",
       "GEPRÜFTES RECHENERGEBNIS: 237,50.\n Dieser Wert wurde deterministisch berechnet",
       false,
       {},
       {}},
      {"Termin 10-12 Uhr, passt das?",
       {"Ja, das passt."},
       {{{"content", "Ja, das passt."}}, {{"type", "done"}}},
       "Ja, das passt.",
       {},
       false,
       "GEPRÜFTES RECHENERGEBNIS",
       {}},
      {kFcf,
       {"Das sind 7.000 €."},
       {{{"content", "Das sind 7.000 €."}},
        {{"content",
          "\n\nHinweis: \"freier Cashflow\" ist hier nicht eindeutig bestimmt — variable Kosten "
          "und Investitionen wurden nicht genannt. Die Rechnung oben entspricht der Lesart "
          "\"Einnahmen minus die genannten Kostenpositionen\". Nach der üblichen Definition wäre "
          "es Einnahmen minus ALLE betrieblichen Kosten (fix und variabel) minus Investitionen — "
          "dafür fehlen mir die Angaben."}},
        {{"type", "done"}}},
       {},
       "Hinweis zur Frage: Der Begriff \"freier Cashflow\" ist hier nicht eindeutig bestimmt, "
       "weil variable Kosten und Investitionen nicht genannt wurden.",
       true,
       {},
       R"({"state":"needs_missing_input","rule":"fcf_partial_costs","contextInjected":true,)"
       R"("rawReplySurfaced":false,"enforcementApplied":true})"},
      {"Öffne bitte die Einstellungen",
       {},
       {{{"type", "navigate"}, {"route", "/settings"}, {"label", "Einstellungen"}},
        {{"type", "token"}, {"content", "Einstellungen — ich bin schon dabei, es zu öffnen."}},
        {{"type", "done"}}},
       "Einstellungen — ich bin schon dabei, es zu öffnen.",
       {},
       false,
       {},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.question);
    // The fixture's channel callback reads this member at each call, so a new object is enough to
    // make the next turn's lines start at index 0.
    channel = std::make_shared<testing::RecordingChannel>();
    // The query for the stored answer names no conversation, so the answer of the case before must
    // be gone.
    live.exec("DELETE FROM conversations");
    // The double keeps the requests of all cases; only the difference tells whether this turn
    // asked the model.
    const std::size_t asked_before = ollama.requests().size();
    if (!c.deltas.empty()) {
      ollama.answer_deltas(c.deltas);
    }
    EXPECT_EQ(send({{"content", c.question}, {"generationId", "g5"}}), Json(nullptr));

    const auto lines = channel->lines();
    ASSERT_EQ(lines.size(), c.events.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_TRUE(has_members(event(i), c.events[i])) << lines[i];
    }
    const std::string stored = live.text("SELECT content FROM messages WHERE role = 'assistant'");
    if (c.stored.empty()) {  // the model's text with the streamed notes after it
      std::string shown;
      // Leaves out the last line, "done", which has no content. Written as i + 1 so that an empty
      // list would not wrap below zero.
      for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        shown += event(i)["content"].get<std::string>();
      }
      EXPECT_EQ(stored, shown);
    } else {
      EXPECT_EQ(stored, c.stored);
    }
    if (!c.diagnostics.empty()) {
      EXPECT_EQ(commands.text("get_ambiguity_diagnostics"), c.diagnostics);
    }

    const auto requests = ollama.requests();
    // Nothing was asked, so the last recorded request would belong to an earlier case.
    if (c.deltas.empty()) {
      EXPECT_EQ(requests.size(), asked_before);
      continue;
    }
    ASSERT_EQ(requests.size(), asked_before + 1);
    const Json messages = Json::parse(requests.back().body)["messages"];
    const auto holds = [](const Json& message, const std::string& text) {
      return message["content"].get<std::string>().find(text) != std::string::npos;
    };
    // The role counts: the user's question repeats dates and terms and must not pass for the note.
    const auto carries_note = [&](const Json& m) {
      return m["role"] == "system" && holds(m, c.note);
    };
    if (!c.note.empty()) {
      // For the cash flow question the note has to be the very last message, after the question
      // itself; for the others its place is free.
      EXPECT_TRUE(c.note_last ? carries_note(messages.back())
                              : std::ranges::any_of(messages, carries_note))
          << messages.dump();
    }
    // Searched in messages of every role, since the text must not reach the model by any way.
    if (!c.absent.empty()) {
      EXPECT_FALSE(std::ranges::any_of(messages, [&](const Json& m) { return holds(m, c.absent); }))
          << messages.dump();
    }
  }
}

// What the provider cannot do is one error event; the user's message stays, no answer is stored.
TEST_F(ChatTurnTest, ProviderProblemsAreOneErrorEventAndStoreNoAnswer) {
  const std::string nobody = "http://127.0.0.1:" + std::to_string(testing::unused_local_port());
  // The cases separate where the failure lies. Without a key no provider can be asked; a closed
  // port and a status of 500 both count as the local model being unavailable; an error line in an
  // accepted reply is "unknown"; and a reply that ends without text is an interrupted answer.
  const struct {
    std::string name;
    std::string active_provider;
    std::string ollama_url;
    // Null leaves the double unscripted, for the cases in which the turn does not get as far as an
    // answer from it.
    std::function<void(test::OllamaDouble&)> script;
    // Texts expected before the error; the line count below is this plus one.
    std::vector<std::string> tokens_first;
    Json error;
  } cases[] = {
      {"no key",
       "openai",
       ollama.base_url(),
       nullptr,
       {},
       {{"kind", "no_api_key"}, {"message", "Kein API-Schlüssel hinterlegt."}}},
      {"nothing listening",
       "ollama",
       nobody,
       nullptr,
       {},
       {{"kind", "local_unavailable"},
        {"message", "Das lokale KI-Modell ist gerade nicht verfügbar."}}},
      {"refused",
       "ollama",
       ollama.base_url(),
       [](auto& o) { o.refuse_chat(500); },
       {},
       {{"kind", "local_unavailable"},
        {"message", "Das lokale KI-Modell ist gerade nicht verfügbar."}}},
      {"error before any text",
       "ollama",
       ollama.base_url(),
       [](auto& o) { o.answer_chat({"{\"error\":\"model crashed\"}\n"}); },
       {},
       {{"kind", "unknown"},
        {"message", "Beim KI-Anbieter ist ein unbekannter Fehler aufgetreten."}}},
      {"ended before any text",
       "ollama",
       ollama.base_url(),
       [](auto& o) { o.answer_chat({}); },
       {},
       {{"kind", "answer_interrupted"}, {"message", "Die Antwort wurde unterbrochen."}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    channel = std::make_shared<testing::RecordingChannel>();
    // The setting is replaced because each case chooses its provider again and the key already
    // exists from the second case on.
    live.exec(
        "DELETE FROM conversations; INSERT OR REPLACE INTO settings (key, value) VALUES "
        "('active_provider', '" +
        c.active_provider + "')");
    // Set anew each time, or the cases after the one with the closed port would still point there.
    point_ollama_at(c.ollama_url);
    if (c.script) {
      c.script(ollama);
    }
    EXPECT_EQ(send({{"content", "Wie geht es?"}, {"generationId", "g2"}}), Json(nullptr));

    const auto lines = channel->lines();
    ASSERT_EQ(lines.size(), c.tokens_first.size() + 1);
    for (std::size_t i = 0; i < c.tokens_first.size(); ++i) {
      EXPECT_EQ(event(i)["content"], c.tokens_first[i]);
    }
    // The keys are added in the order the page gets them, because the comparison below is on the
    // written text; a further field would fail it as well.
    Json expected = {{"generationId", "g2"}, {"type", "error"}};
    expected.update(c.error);
    EXPECT_EQ(lines.back(), expected.dump());
    EXPECT_EQ(live.integer("SELECT count(*) FROM messages WHERE role = 'user'"), 1);
    EXPECT_EQ(live.integer("SELECT count(*) FROM messages WHERE role = 'assistant'"), 0);
  }
}

// A conversation keeps its provider and model; one whose provider is gone takes the active pair.
TEST_F(ChatTurnTest, AnExistingConversationIsAnsweredByItsOwnProviderAndModel) {
  // The settings are chosen to show up a mix-up: the active provider is openai, for which no key
  // was stored, and the set model is llama3.1, while conversation 7 has ollama and mistral.
  live.exec(
      "INSERT INTO settings (key, value) VALUES ('active_provider', 'openai'), "
      "('ollama_model', 'llama3.1');"
      "INSERT INTO conversations (id, provider, model, module, scope) VALUES "
      "(7, 'ollama', 'mistral', 'trading', 'local'), (8, 'retired', 'old-1', 'chat', 'local')");
  ollama.answer_deltas({"Ja"});
  EXPECT_EQ(send({{"content", "Und jetzt?"}, {"conversationId", 7}, {"module", "chat"}}),
            Json(nullptr));
  EXPECT_EQ(last_request().first, "mistral");
  EXPECT_EQ(Json::parse(channel->lines().back())["type"], "done");
  // The module sent with the call, "chat", does not overwrite the one the conversation was started
  // with.
  EXPECT_EQ(live.text("SELECT module FROM conversations WHERE id = 7"), "trading");

  // Conversation 8 names a provider that is not registered, so it needs an active one that can
  // answer. The model then comes from the settings too, and "old-1" is not asked for.
  live.exec("UPDATE settings SET value = 'ollama' WHERE key = 'active_provider'");
  EXPECT_EQ(send({{"content", "Und jetzt?"}, {"conversationId", 8}}), Json(nullptr));
  EXPECT_EQ(last_request().first, "llama3.1");
  EXPECT_EQ(ollama.requests().size(), 2u);
}

TEST_F(ChatTurnTest, AnAnswerCutBeforeItsEndIsStoredAsInterrupted) {
  const auto lines = test::delta_lines({"Guten", " Morgen"});
  // Passing on just the two text lines gives a stream that simply stops, which the turn can tell
  // from a finished one by the missing end.
  ollama.answer_chat({lines[0], lines[1]});  // no closing line
  EXPECT_EQ(send({{"content", "Erzähl etwas."}, {"generationId", "g4"}}), Json(nullptr));

  constexpr std::string_view kNote =
      "\n\n_(Diese Antwort wurde unterbrochen und ist unvollständig.)_";
  // Two pieces, the note as a token of its own, then "done": once words have been shown, a break
  // is no longer an error event.
  ASSERT_EQ(channel->lines().size(), 4u);
  EXPECT_EQ(event(2)["content"], kNote);
  EXPECT_EQ(event(3)["type"], "done");
  EXPECT_EQ(live.text("SELECT content FROM messages WHERE role = 'assistant'"),
            "Guten Morgen" + std::string(kNote));
}

// The question sent again while it waits for its answer, after a failure or after an answer that
// broke off, stands once; the model is asked it without the broken answer, and the new answer
// takes that one's place. A question answered in full and asked again is a new question.
TEST_F(ChatTurnTest, AQuestionAskedAgainForAMissingOrBrokenAnswerIsStoredOnce) {
  const auto count = [this](std::string_view role) {
    return live.integer("SELECT count(*) FROM messages WHERE role = '" + std::string(role) + "'");
  };
  ollama.answer_chat({});  // ends before any text: an error, no answer stored
  EXPECT_EQ(send({{"content", "Erzähl etwas."}}), Json(nullptr));
  // The conversation exists although its first turn failed, and its id is what lets the next calls
  // count as the same question.
  const std::int64_t conversation = live.integer("SELECT id FROM conversations");
  ASSERT_EQ(count("assistant"), 0);

  const auto lines = test::delta_lines({"Es war", " einmal"});
  ollama.answer_chat({lines[0], lines[1]});  // no closing line: cut off
  // The second try finds the question already waiting and adds no second copy; this time a part of
  // an answer is stored.
  EXPECT_EQ(send({{"content", "Erzähl etwas."}, {"conversationId", conversation}}), Json(nullptr));
  EXPECT_EQ(count("user"), 1);
  // Kept to show later that the full answer takes over this row and does not get a new one.
  const std::int64_t broken = live.integer("SELECT id FROM messages WHERE role = 'assistant'");

  ollama.answer_deltas({"Es war einmal ein Topf."});
  channel = std::make_shared<testing::RecordingChannel>();
  EXPECT_EQ(send({{"content", "Erzähl etwas."}, {"conversationId", conversation}}), Json(nullptr));
  EXPECT_EQ(count("user"), 1);
  EXPECT_EQ(count("assistant"), 1);
  EXPECT_EQ(live.text("SELECT content FROM messages WHERE role = 'assistant'"),
            "Es war einmal ein Topf.");
  // The same id as the broken answer's: the page's message is replaced, not followed by another.
  EXPECT_EQ(Json::parse(channel->lines().back())["messageId"], broken);
  const Json asked = Json::parse(ollama.requests().back().body)["messages"];
  EXPECT_EQ(asked.back()["role"], "user");
  EXPECT_EQ(asked.back()["content"], "Erzähl etwas.");
  // Had the broken words stayed in the history, the model would see its own half answer and might
  // go on from there. The full answer also begins with these words, but it came after this
  // request.
  EXPECT_EQ(asked.dump().find("Es war einmal"), std::string::npos) << asked.dump();

  // The same text for the fourth time, but now the answer before it is complete, so a new question
  // and a new answer are stored. The double gives its last scripted answer again.
  EXPECT_EQ(send({{"content", "Erzähl etwas."}, {"conversationId", conversation}}), Json(nullptr));
  EXPECT_EQ(count("user"), 2);
  EXPECT_EQ(count("assistant"), 2);
}

// A model that fails after some words leaves them shown and stored, marked as cut off like an
// answer whose stream ended early, and the turn ends with "done".
TEST_F(ChatTurnTest, AModelThatFailsMidAnswerKeepsTheShownWords) {
  const auto lines = test::delta_lines({"Die Umsätze", " im März"});
  // Text first, then an error line. The same error line before any text ends a turn with an error
  // event and stores nothing.
  ollama.answer_chat({lines[0], lines[1], "{\"error\":\"model crashed\"}\n"});
  EXPECT_EQ(send({{"content", "Erzähl etwas."}, {"generationId", "g5"}}), Json(nullptr));

  constexpr std::string_view kNote =
      "\n\n_(Diese Antwort wurde unterbrochen und ist unvollständig.)_";
  ASSERT_EQ(channel->lines().size(), 4u);
  EXPECT_EQ(event(0)["content"].get<std::string>() + event(1)["content"].get<std::string>(),
            "Die Umsätze im März");
  EXPECT_EQ(event(2)["content"], kNote);
  EXPECT_EQ(event(3)["type"], "done");
  // The partial answer is a real stored message that the page can refer to by its id.
  EXPECT_EQ(event(3)["messageId"],
            live.integer("SELECT id FROM messages WHERE role = 'assistant'"));
  EXPECT_EQ(live.text("SELECT content FROM messages WHERE role = 'assistant'"),
            "Die Umsätze im März" + std::string(kNote));
}

TEST_F(ChatTurnTest, AStopDuringTheStreamKeepsWhatWasShownAndEndsWithDone) {
  // The piece after the first is half a marker, held back from the page.
  ollama.answer_deltas({"Erster", " Teil <memory_", "context>", " dritter", " vierter", " fünfter"},
                       150ms);
  // No turn runs under this id yet, so there is nothing to stop and the call says so.
  EXPECT_EQ(commands.call("cancel_generation", {{"generationId", "g3"}}), Json(false));
  // send blocks until the turn is over, so it runs on a second thread while this one sends the
  // stop.
  auto turn = std::async(std::launch::async, [this] {
    return send({{"content", "Erzähl lange."}, {"generationId", "g3"}});
  });
  // Waits for the first line: by then the turn is known under its id and something has been shown.
  // Stopping earlier could meet a turn that has not begun.
  ASSERT_TRUE(channel->wait_for(1, 5s));
  EXPECT_EQ(commands.call("cancel_generation", {{"generationId", "g3"}}), Json(true));
  // The limit keeps a stop that has no effect on the turn from going unnoticed in a hang at get.
  ASSERT_EQ(turn.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(turn.get(), Json(nullptr));
  // The id is given up at the end of the turn, so a late stop reports that it found nothing.
  EXPECT_EQ(commands.call("cancel_generation", {{"generationId", "g3"}}), Json(false));

  const Json done = Json::parse(channel->lines().back());
  EXPECT_EQ(done["type"], "done");
  EXPECT_EQ(done["contextModules"], Json::array());
  // How many pieces get through before the stop depends on timing. The tokens are therefore joined
  // and compared with the stored text, and only the first piece is expected by name.
  std::string shown;
  for (const std::string& line : channel->lines()) {
    const Json sent = Json::parse(line);
    if (sent["type"] == "token") {
      shown += sent["content"].get<std::string>();
    }
  }
  EXPECT_TRUE(shown.starts_with("Erster")) << shown;
  // Equality also covers the held half marker: text kept back from the page must not turn up in
  // the stored answer.
  EXPECT_EQ(live.text("SELECT content FROM messages WHERE role = 'assistant'"), shown);
  EXPECT_EQ(done["messageId"], live.integer("SELECT id FROM messages WHERE role = 'assistant'"));
}

// Asked again after its answer broke off and stopped while the new answer streams, the question
// keeps one answer: what was shown, in the broken answer's place.
TEST_F(ChatTurnTest, AStopOfAQuestionAskedAgainKeepsOneAnswer) {
  const auto lines = test::delta_lines({"Es war", " einmal"});
  ollama.answer_chat({lines[0], lines[1]});  // no closing line: cut off
  EXPECT_EQ(send({{"content", "Erzähl lange."}}), Json(nullptr));
  const std::int64_t conversation = live.integer("SELECT id FROM conversations");
  const std::int64_t broken = live.integer("SELECT id FROM messages WHERE role = 'assistant'");

  // The pauses of 150 ms leave time for the stop to arrive while pieces are still to come.
  ollama.answer_deltas({"Erster", " zweiter", " dritter", " vierter"}, 150ms);
  // The first turn's lines are already on the old channel, so the wait for one line below would
  // return before the new answer had begun.
  channel = std::make_shared<testing::RecordingChannel>();
  auto turn = std::async(std::launch::async, [&] {
    return send(
        {{"content", "Erzähl lange."}, {"conversationId", conversation}, {"generationId", "g5"}});
  });
  ASSERT_TRUE(channel->wait_for(1, 5s));
  EXPECT_EQ(commands.call("cancel_generation", {{"generationId", "g5"}}), Json(true));
  ASSERT_EQ(turn.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(turn.get(), Json(nullptr));

  EXPECT_EQ(live.integer("SELECT count(*) FROM messages WHERE role = 'user'"), 1);
  EXPECT_EQ(live.integer("SELECT count(*) FROM messages WHERE role = 'assistant'"), 1);
  const std::string kept = live.text("SELECT content FROM messages WHERE role = 'assistant'");
  EXPECT_TRUE(kept.starts_with("Erster")) << kept;
  // A stopped answer takes the broken one's row just as a finished one does.
  EXPECT_EQ(Json::parse(channel->lines().back())["messageId"], broken);
}

TEST_F(ChatTurnTest, AScreenRequestIsAnsweredWithoutTheModel) {
  EXPECT_EQ(send({{"content", "Öffne die Einstellungen"}, {"generationId", "g4"}}), Json(nullptr));
  ASSERT_EQ(channel->lines().size(), 3u);
  EXPECT_EQ(event(0)["type"], "navigate");
  EXPECT_EQ(event(0)["label"], "Einstellungen");
  // The words after the screen change go out as an ordinary token, so the page shows them and they
  // are stored like any answer.
  EXPECT_EQ(event(1)["content"], "Einstellungen — ich bin schon dabei, es zu öffnen.");
  EXPECT_EQ(event(2)["messageId"],
            live.integer("SELECT id FROM messages WHERE role = 'assistant'"));
  EXPECT_EQ(live.text("SELECT content FROM messages WHERE role = 'assistant'"),
            event(1)["content"].get<std::string>());
  // No answer was scripted; the request is settled before a provider comes into play.
  EXPECT_TRUE(ollama.requests().empty());
}

// A page that had not yet heard of an account change still sends the other account's
// conversation: the message is answered in a new conversation of the account in use, and the
// other one is left as it was. A conversation that is nobody's any more stays refused.
TEST_F(ChatTurnTest, AConversationOfAnotherAccountIsNotContinuedButAnsweredAfresh) {
  // The tests run in the scope "local", so a conversation of "cloud:o2" belongs to someone else.
  live.exec(
      "INSERT INTO conversations (id, scope) VALUES (5, 'cloud:o2');"
      "INSERT INTO messages (conversation_id, role, content) VALUES (5, 'user', 'Vertraulich')");
  ollama.answer_deltas({"Hallo"});
  EXPECT_EQ(send({{"content", "Hallo"}, {"conversationId", 5}}), Json(nullptr));
  const Json done = Json::parse(channel->lines().back());
  ASSERT_EQ(done["type"], "done");
  EXPECT_NE(done["conversationId"], 5);
  EXPECT_EQ(
      live.text("SELECT scope FROM conversations WHERE id = " + done["conversationId"].dump()),
      "local");
  // Still the one message put in above: neither the new question nor the answer was added to it.
  EXPECT_EQ(live.integer("SELECT count(*) FROM messages WHERE conversation_id = 5"), 1);
  ASSERT_EQ(ollama.requests().size(), 1u);
  // The other account's text must not leave through the request either, which would happen if its
  // history were loaded before the scope is compared.
  EXPECT_EQ(ollama.requests().back().body.find("Vertraulich"), std::string::npos);

  // Empty again, so that the check below speaks for the refused call alone.
  channel = std::make_shared<testing::RecordingChannel>();
  // Id 99 was never stored. The refusal is the result of the call, an object with a code and a
  // message, and not an event on the channel.
  const Json refused = send({{"content", "Hallo"}, {"conversationId", 99}});
  EXPECT_EQ(refused["message"], "Diese Unterhaltung gibt es nicht (mehr).");
  EXPECT_EQ(refused["code"], "conversation_missing");
  EXPECT_TRUE(channel->lines().empty());
}

// A refused argument ends the call before the turn starts: nothing is stored or sent.
TEST_F(ChatTurnTest, ArgumentsOfTheWrongKindRefuseTheCallBeforeTheTurn) {
  // One wrong argument per case. 7.0 is refused although its value is whole, because the kind of
  // the JSON number counts and no conversion is tried.
  const Json cases[] = {
      {{"channel", 1}, {"content", nullptr}},
      {{"channel", 1}, {"content", "x"}, {"conversationId", 7.0}},
      {{"channel", 1}, {"content", "x"}, {"conversationId", "7"}},
      {{"channel", 1}, {"content", "x"}, {"inputMode", 3}},
      {{"channel", 1}, {"content", "x"}, {"confirmations", "ja"}},
      {{"content", "x"}},
  };
  for (const Json& args : cases) {
    // Calls the command directly, since send would put in the channel that the last case leaves
    // out. The refusal here is a plain string, unlike the object for a missing conversation.
    EXPECT_TRUE(commands.call("send_message", args).is_string()) << args.dump();
  }
  EXPECT_TRUE(channel->lines().empty());
  EXPECT_EQ(live.integer("SELECT count(*) FROM conversations"), 0);
}

// The path carries the status the service is to give, so the base "204" leads to /204/health and
// an answer of 204.
TEST(ApiServiceHealth, OnlyATimely2xxAnswerCounts) {
  std::vector<std::string> versions;
  // The server's handlers run on threads of its own, so the list they add to is guarded.
  std::mutex seen;
  testing::LocalHttpServer service([&](httplib::Server& server) {
    server.Get(R"(/(\d+)/health)", [&](const httplib::Request& req, httplib::Response& res) {
      const std::lock_guard lock(seen);
      versions.push_back(req.get_header_value("X-Mirevast-Client-Version"));
      res.status = std::stoi(req.matches[1]);
    });
    server.Get("/slow/health", [](const httplib::Request&, httplib::Response& res) {
      // Longer than the check may wait: the 200 that follows would count if it came in time.
      std::this_thread::sleep_for(3s);
      res.status = 200;
    });
  });
  const auto base = [&](const std::string& path) { return service.url("/" + path); };
  const struct {
    std::string base_url;
    bool answers;
  } cases[] = {{base("200"), true},  {base("204"), true},  {base("404"), false},
               {base("500"), false}, {base("503"), false}, {base("slow"), false},
               {"", false},          {"  ", false},        {"kein Ort", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(api_service_answers(c.base_url, "0.1.61"), c.answers) << c.base_url;
  }
  // Five entries for the five numbered bases, so each was asked once and sent the given version.
  // The slow handler records nothing, and the empty, blank and malformed addresses never reach the
  // server.
  EXPECT_EQ(versions, std::vector<std::string>(5, "0.1.61"));
}

}  // namespace
}  // namespace mirevast::chat
