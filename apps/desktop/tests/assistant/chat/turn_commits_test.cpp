// How often a chat turn waits for the disk, counted on the real encrypted file: the rollback
// journal, kept between transactions, is opened for every commit and closed when the commit is
// done, and the closes are counted through inotify. A model turn commits twice: the user's
// message before the model is asked (it must outlive a failed or killed answer), the answer
// after. Nothing else in the turn commits on its own.

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <string>

#include "assistant/chat/chat_turn_fixture.hpp"
#include "commands/to_failure.hpp"

namespace mirevast::chat {
namespace {

class JournalCloses {
 public:
  explicit JournalCloses(const std::filesystem::path& database)
      : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
        journal_(database.filename().string() + "-journal") {
    // Openings too: the kernel folds an event into an unread one just like it, so closes back
    // to back would count once.
    ::inotify_add_watch(fd_, database.parent_path().c_str(), IN_OPEN | IN_CLOSE_WRITE);
  }
  ~JournalCloses() { ::close(fd_); }
  JournalCloses(const JournalCloses&) = delete;
  JournalCloses& operator=(const JournalCloses&) = delete;

  // The commits seen since the last call.
  int take() {
    int seen = 0;
    alignas(inotify_event) std::array<char, 8192> buffer{};
    for (;;) {
      const ssize_t length = ::read(fd_, buffer.data(), buffer.size());
      if (length <= 0) {
        return seen;
      }
      for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
        seen += (event->mask & IN_CLOSE_WRITE) != 0 && event->len > 0 && journal_ == event->name;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
  }

 private:
  int fd_;
  std::string journal_;
};

class TurnCommitsTest : public ChatTurnTest {
 protected:
  JournalCloses commits{live.file()};
};

// The first turn of a profile also records the program catalogue, once and in one commit.
TEST_F(TurnCommitsTest, AModelTurnCommitsOnceBeforeTheModelIsAskedAndOnceAfter) {
  struct Case {
    const char* name;
    bool continued;
    int before_model;
  };
  for (const Case& turn : {Case{"first turn of the profile", false, 2},
                           Case{"new conversation", false, 1}, Case{"continued", true, 1}}) {
    SCOPED_TRACE(turn.name);
    Json args{{"content", "Wie viele Rechnungen sind offen?"}};
    if (turn.continued) {
      args["conversationId"] = live.integer("SELECT max(id) FROM conversations");
    }
    std::atomic<int> before_model = -1;
    ollama.answer_deltas({"Drei."}, {}, [&](std::size_t line) {
      if (line == 0) {
        before_model = commits.take();
      }
    });
    commits.take();
    EXPECT_EQ(send(args), Json(nullptr));
    EXPECT_EQ(before_model, turn.before_model);
    EXPECT_EQ(commits.take(), 1);
  }
  EXPECT_EQ(live.integer("SELECT count(*) FROM messages"), 6);
}

TEST_F(TurnCommitsTest, AFailedAnswerLeavesTheOneCommitOfTheUsersMessage) {
  ollama.answer_deltas({"Erst."});
  send({{"content", "Hallo"}});
  ollama.refuse_chat(500);
  commits.take();
  EXPECT_EQ(send({{"content", "Wie viele Rechnungen sind offen?"}}), Json(nullptr));
  EXPECT_EQ(commits.take(), 1);
  EXPECT_EQ(live.integer("SELECT count(*) FROM messages WHERE role = 'user'"), 2);
}

// The memory, its audit and the answer it gives are one commit after the user's message.
TEST_F(TurnCommitsTest, ARememberedStatementIsAnsweredInTheCommitThatStoresIt) {
  commits.take();
  EXPECT_EQ(send({{"content", "Merke dir, dass mein Steuerberater Herr Klein heißt"}}),
            Json(nullptr));
  EXPECT_EQ(commits.take(), 2);
  EXPECT_EQ(live.integer("SELECT count(*) FROM memories"), 1);
  EXPECT_EQ(live.integer("SELECT count(*) FROM messages WHERE role = 'assistant'"), 1);
}

// An answer that cannot be stored takes the forgetting and its audit with it.
TEST_F(TurnCommitsTest, AnAnswerThatCannotBeStoredTakesTheForgettingWithIt) {
  ASSERT_EQ(send({{"content", "Merke dir, dass mein Steuerberater Herr Klein heißt"}}),
            Json(nullptr));
  live.exec(
      "CREATE TRIGGER refuse_answer BEFORE INSERT ON messages WHEN NEW.role = 'assistant' BEGIN "
      "SELECT RAISE(ABORT, 'disk full'); END");
  EXPECT_EQ(send({{"content", "Vergiss bitte meinen Steuerberater Herr Klein."}}),
            Json({{"message", commands::kDatabaseErrorText}}));
  EXPECT_EQ(live.integer("SELECT count(*) FROM memories"), 1);
  EXPECT_EQ(
      live.integer("SELECT count(*) FROM audit_logs WHERE action = 'memory_forget_from_chat'"), 0);
  EXPECT_EQ(live.integer("SELECT count(*) FROM messages WHERE role = 'assistant'"), 1);
}

}  // namespace
}  // namespace mirevast::chat
