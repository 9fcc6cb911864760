// The Secret Service store on a keyring daemon of the test's own whose login collection is
// locked, with the desktop's real unlock prompt on a display of the test's own: the store asks
// for the unlock, says within a second that it waits, and goes on once the user unlocks; a
// declined prompt is told at once and is the user's answer, no prompt following until the user
// asks again; an unanswered one is told at the end of the wait, and stays for the user; callers
// meeting the lock at once share one prompt; an unlock made elsewhere ends the wait at once, and
// another entry read meanwhile does not make the wait look over. A keyring service that went away
// and came back is used again by the same store, and its return is told without an operation.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/libsecret_secret_store.hpp"
#include "support/private_keyring.hpp"
#include "support/x_desktop.hpp"

namespace mirevast::platform {
namespace {

using testing::PrivateKeyring;
using ErrorKind = CredentialStoreError::Kind;
using namespace std::chrono_literals;
using TestClock = std::chrono::steady_clock;

constexpr std::string_view kKeyringApplication = "com.kelmaro.app";
constexpr std::string_view kEntry = "openai_api_key";
constexpr std::string_view kSecret = "sk-test-0123456789";

// The states the store told, with when.
class StatesHeard {
 public:
  void listen(SecretStore& store) {
    store.observe_state([this](KeyringState state) {
      std::lock_guard lock(mutex_);
      heard_.push_back({state, TestClock::now()});
    });
  }
  std::optional<TestClock::duration> first(KeyringState state, TestClock::time_point since) {
    std::lock_guard lock(mutex_);
    for (const auto& [told, at] : heard_) {
      if (told == state) {
        return at - since;
      }
    }
    return std::nullopt;
  }
  KeyringState last() {
    std::lock_guard lock(mutex_);
    return heard_.empty() ? KeyringState::usable : heard_.back().state;
  }

 private:
  struct Heard {
    KeyringState state;
    TestClock::time_point at;
  };
  std::mutex mutex_;
  std::vector<Heard> heard_;
};

std::string service_name() {
  return "com.kelmaro.app.unlock-" + std::to_string(getpid());
}

// A display with the keyring's prompt on it, the keyring locked over an entry the store wrote.
class KeyringUnlockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (auto why = testing::x_desktop_unavailable()) {
      GTEST_SKIP() << *why;
    }
    desktop_.emplace(testing::WindowManager::none);
    keyring_.emplace(desktop_->display());
    // This process's store reaches the test's keyring; it has reached no other yet.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", keyring_->address().c_str(), 1);
  }

  LibsecretSecretStore& store_with_wait(std::chrono::milliseconds wait) {
    store_.emplace(kKeyringApplication, service_name(), wait);
    EXPECT_TRUE(store_->set(kEntry, SecretText(kSecret)).has_value());
    heard_.listen(*store_);
    keyring_->lock();
    return *store_;
  }

  std::future<StoreResult<std::optional<SecretText>>> read_later() {
    return std::async(std::launch::async, [this] { return store_->get(kEntry); });
  }

  std::optional<testing::XDesktop> desktop_;
  std::optional<PrivateKeyring> keyring_;
  // Before the store, which tells it from its own threads until it goes.
  StatesHeard heard_;
  std::optional<LibsecretSecretStore> store_;
};

TEST_F(KeyringUnlockTest, TheStoreSaysItWaitsForTheUnlockAndGoesOnOnceTheUserUnlocks) {
  store_with_wait(LibsecretSecretStore::kLongestUnlockWait);
  const auto asked = TestClock::now();
  auto read = read_later();
  ASSERT_TRUE(keyring_->prompt_shown(10)) << "the keyring showed no unlock prompt";
  std::this_thread::sleep_for(1500ms);
  const auto told = heard_.first(KeyringState::waiting_for_unlock, asked);
  ASSERT_TRUE(told.has_value()) << "the wait was not told";
  EXPECT_LT(*told, 2s);
  EXPECT_EQ(read.wait_for(0s), std::future_status::timeout) << "the read did not wait";

  ASSERT_TRUE(keyring_->unlock_in_prompt());
  ASSERT_EQ(read.wait_for(10s), std::future_status::ready);
  const auto got = read.get();
  ASSERT_TRUE(got.has_value()) << describe(got.error());
  ASSERT_TRUE(got->has_value());
  EXPECT_EQ((*got)->view(), kSecret);
  EXPECT_EQ(heard_.last(), KeyringState::usable);
  EXPECT_FALSE(keyring_->locked());
}

TEST_F(KeyringUnlockTest, ADeclinedPromptIsTheAnswerUntilTheUserAsksAgain) {
  store_with_wait(3s);
  auto declined = read_later();
  ASSERT_TRUE(keyring_->decline_prompt());
  ASSERT_EQ(declined.wait_for(5s), std::future_status::ready);
  const auto refused = declined.get();
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().kind, ErrorKind::no_access) << describe(refused.error());
  EXPECT_EQ(heard_.last(), KeyringState::declined);
  ASSERT_TRUE(keyring_->prompt_gone(5));

  // Reads that meet the lock now are refused at once, and no prompt follows.
  for (int i = 0; i < 3; ++i) {
    const auto asked = TestClock::now();
    const auto again = store_->get(kEntry);
    EXPECT_LT(TestClock::now() - asked, 1s);
    ASSERT_FALSE(again.has_value());
    EXPECT_EQ(again.error().kind, ErrorKind::no_access);
  }
  EXPECT_FALSE(keyring_->prompt_shown(3)) << "a prompt followed the decline";
  EXPECT_EQ(heard_.last(), KeyringState::declined);

  // The user asks again: the prompt comes; nobody answers, and the wait ends at its limit. The
  // prompt stays for the user, whose answer later unlocks the keyring for the next read,
  // without another prompt.
  store_->user_asks_for_unlock();
  const auto asked = TestClock::now();
  auto unanswered = read_later();
  ASSERT_TRUE(keyring_->prompt_shown(10));
  ASSERT_EQ(unanswered.wait_for(15s), std::future_status::ready);
  EXPECT_GE(TestClock::now() - asked, 3s);
  const auto given_up = unanswered.get();
  ASSERT_FALSE(given_up.has_value());
  EXPECT_EQ(given_up.error().kind, ErrorKind::no_access) << describe(given_up.error());
  ASSERT_TRUE(keyring_->unlock_in_prompt());
  std::this_thread::sleep_for(1s);
  EXPECT_FALSE(keyring_->locked());
  auto later = read_later();
  ASSERT_EQ(later.wait_for(5s), std::future_status::ready) << "the next read asked again";
  const auto got = later.get();
  ASSERT_TRUE(got.has_value() && got->has_value());
  EXPECT_EQ((*got)->view(), kSecret);
}

// The notice's "Entsperren" after a decline asks at once.
TEST_F(KeyringUnlockTest, AnUnlockAskedForAfterADeclineShowsThePromptAgain) {
  store_with_wait(LibsecretSecretStore::kLongestUnlockWait);
  auto declined = read_later();
  ASSERT_TRUE(keyring_->decline_prompt());
  ASSERT_EQ(declined.wait_for(5s), std::future_status::ready);
  ASSERT_TRUE(keyring_->prompt_gone(5));
  auto unlocked = std::async(std::launch::async, [this] { return store_->unlock(); });
  ASSERT_TRUE(keyring_->unlock_in_prompt()) << "no prompt came";
  ASSERT_EQ(unlocked.wait_for(10s), std::future_status::ready);
  const auto answer = unlocked.get();
  EXPECT_TRUE(answer.has_value()) << describe(answer.error());
  EXPECT_EQ(heard_.last(), KeyringState::usable);
  const auto got = store_->get(kEntry);
  ASSERT_TRUE(got.has_value() && got->has_value());
}

TEST_F(KeyringUnlockTest, AnUnlockMadeElsewhereEndsTheWaitAtOnce) {
  store_with_wait(LibsecretSecretStore::kLongestUnlockWait);
  auto read = read_later();
  ASSERT_TRUE(keyring_->prompt_shown(10)) << "the keyring showed no unlock prompt";
  // An entry that is not there is found missing in a locked keyring too: no sign of an unlock.
  const auto missing = store_->get("anthropic_api_key");
  ASSERT_TRUE(missing.has_value());
  EXPECT_FALSE(missing->has_value());
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(heard_.last(), KeyringState::waiting_for_unlock);

  const auto unlocked_at = TestClock::now();
  keyring_->unlock_elsewhere();
  ASSERT_EQ(read.wait_for(1s), std::future_status::ready) << "the wait went on";
  EXPECT_LT(TestClock::now() - unlocked_at, 1s);
  const auto got = read.get();
  ASSERT_TRUE(got.has_value()) << describe(got.error());
  ASSERT_TRUE(got->has_value());
  EXPECT_EQ((*got)->view(), kSecret);
  EXPECT_EQ(heard_.last(), KeyringState::usable);

  // The prompt no wait needs any more stays (gnome-keyring ends itself when a prompt it shows is
  // dismissed); closed by the user, it changes nothing.
  ASSERT_TRUE(keyring_->decline_prompt());
  ASSERT_TRUE(keyring_->prompt_gone(5));
  EXPECT_EQ(heard_.last(), KeyringState::usable);
  const auto after = store_->get(kEntry);
  ASSERT_TRUE(after.has_value() && after->has_value());
  EXPECT_FALSE(keyring_->locked());
}

TEST_F(KeyringUnlockTest, CallersThatMeetTheLockAtOnceShareOnePrompt) {
  store_with_wait(LibsecretSecretStore::kLongestUnlockWait);
  std::vector<std::future<StoreResult<std::optional<SecretText>>>> reads;
  for (int i = 0; i < 3; ++i) {
    reads.push_back(read_later());
  }
  ASSERT_TRUE(keyring_->unlock_in_prompt());
  for (auto& read : reads) {
    ASSERT_EQ(read.wait_for(10s), std::future_status::ready) << "a second prompt waits";
    const auto got = read.get();
    ASSERT_TRUE(got.has_value() && got->has_value());
    EXPECT_EQ((*got)->view(), kSecret);
  }
}

// The connection libsecret kept was bound to the daemon that went away.
TEST_F(KeyringUnlockTest, AKeyringServiceThatComesBackIsUsedAgainByTheSameStore) {
  LibsecretSecretStore store(kKeyringApplication, service_name());
  heard_.listen(store);
  ASSERT_TRUE(store.set(kEntry, SecretText(kSecret)).has_value());
  keyring_->stop();
  const auto away = store.get(kEntry);
  ASSERT_FALSE(away.has_value());
  EXPECT_EQ(away.error().kind, ErrorKind::unavailable);
  EXPECT_EQ(heard_.last(), KeyringState::unreachable);

  // Back, it is told without an operation.
  keyring_->start();
  const auto until = TestClock::now() + 2s;
  while (heard_.last() != KeyringState::usable && TestClock::now() < until) {
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(heard_.last(), KeyringState::usable) << "the keyring's return was not told";
  const auto back = store.get(kEntry);
  ASSERT_TRUE(back.has_value()) << describe(back.error());
  ASSERT_TRUE(back->has_value());
  EXPECT_EQ((*back)->view(), kSecret);
  EXPECT_EQ(heard_.last(), KeyringState::usable);
  EXPECT_TRUE(store.set(kEntry, SecretText("sk-test-neu-4567")).has_value());
}

}  // namespace
}  // namespace mirevast::platform
