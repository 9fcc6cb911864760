#include "platform/linux/libsecret_secret_store.hpp"

#include <fmt/format.h>

#include <condition_variable>
#include <thread>
#include <utility>

#include "base/try.hpp"

namespace mirevast::platform {

namespace {

using Kind = CredentialStoreError::Kind;
using UnlockClock = std::chrono::steady_clock;

constexpr const char* kServiceAttribute = "service";
constexpr const char* kEntryAttribute = "entry";
constexpr const char* kTextContent = "text/plain";

// A prompt dismissed at once (no desktop to show it) is no wait worth telling.
constexpr auto kFirstWaitTold = std::chrono::milliseconds(500);
constexpr auto kWaitToldAgain = std::chrono::seconds(3);

// Items are matched by their two attributes alone, not by the schema name, just as an entry is
// found by its service and name: an item written by another tool with the same attributes is
// the same entry.
SecretSchema make_credential_schema(const std::string& name) {
  SecretSchema schema{};  // the reserved members stay zero
  schema.name = name.c_str();
  schema.flags = SECRET_SCHEMA_DONT_MATCH_NAME;
  schema.attributes[0] = {kServiceAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING};
  schema.attributes[1] = {kEntryAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING};
  return schema;
}

// Only a store that is there and answers may say "no entry"; everything else is an error, so a
// missing keyring never looks like a missing key.
Kind kind_of(const GError& error) {
  if (error.domain == G_IO_ERROR) {
    return Kind::unavailable;  // no bus address, no socket, connection refused or closed
  }
  if (error.domain == G_DBUS_ERROR) {
    bool refused =
        error.code == G_DBUS_ERROR_ACCESS_DENIED || error.code == G_DBUS_ERROR_AUTH_FAILED;
    return refused ? Kind::no_access : Kind::unavailable;  // e.g. no Secret Service on the bus
  }
  if (error.domain == SECRET_ERROR &&
      (error.code == SECRET_ERROR_IS_LOCKED || error.code == SECRET_ERROR_NO_SUCH_OBJECT)) {
    return Kind::no_access;  // locked, or no default collection to write into
  }
  return Kind::platform_failure;
}

CredentialStoreError store_error(const GError& error, std::string_view operation,
                                 std::string_view entry) {
  return {kind_of(error), fmt::format("{} of entry \"{}\" failed: {} ({} {})", operation, entry,
                                      error.message, g_quark_to_string(error.domain), error.code)};
}

CredentialStoreError still_locked(std::string_view entry) {
  return {Kind::no_access, fmt::format("entry \"{}\" lies in a locked keyring", entry)};
}

// The connection libsecret keeps is bound to the keyring service it first reached: once that
// service went away, it fails for good, even after the service is back. Dropped, the next try
// reaches the service as it is now.
template <typename Operation>
auto on_a_fresh_connection_when_lost(Operation operation) -> decltype(operation()) {
  auto result = operation();
  if (!result && result.error().kind == Kind::unavailable) {
    secret_service_disconnect();
    result = operation();
  }
  return result;
}

// The answer of one unlock request.
struct UnlockRun {
  bool done = false;
  gint unlocked = 0;
  GError* error = nullptr;
  ~UnlockRun() { g_clear_error(&error); }
};

void on_unlock_answered(GObject* source, GAsyncResult* result, gpointer data) {
  auto& run = *static_cast<UnlockRun*>(data);
  GList* unlocked = nullptr;
  run.unlocked =
      secret_service_unlock_finish(SECRET_SERVICE(source), result, &unlocked, &run.error);
  g_list_free_full(unlocked, g_object_unref);
  run.done = true;
}

CredentialStoreError declined_unlock() {
  return {Kind::no_access, "the unlock of the keyring was declined"};
}

// The prompt's answer, and whether it was the user's no.
struct UnlockAnswer {
  StoreResult<void> result;
  bool declined = false;
};

UnlockAnswer answer_of(const UnlockRun& run) {
  if (run.error != nullptr) {
    return {std::unexpected(CredentialStoreError{
        kind_of(*run.error),
        fmt::format("unlocking the keyring failed: {} ({} {})", run.error->message,
                    g_quark_to_string(run.error->domain), run.error->code)})};
  }
  if (run.unlocked == 0) {
    return {std::unexpected(declined_unlock()), true};
  }
  return {};
}

// The request and its prompt, to the answer, on a main loop of this thread's own. The prompt is
// never dismissed from here (see the header).
UnlockAnswer run_unlock(SecretService* service, GList* objects) {
  GMainContext* context = g_main_context_new();
  g_main_context_push_thread_default(context);
  UnlockRun run;
  secret_service_unlock(service, objects, nullptr, on_unlock_answered, &run);
  while (!run.done) {
    g_main_context_iteration(context, TRUE);
  }
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
  return answer_of(run);
}

std::string wait_text(std::chrono::milliseconds wait) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait).count();
  return seconds % 60 == 0 ? fmt::format("{} min", seconds / 60) : fmt::format("{} s", seconds);
}

}  // namespace

struct LibsecretSecretStore::Unlocks {
  std::mutex mutex;
  std::condition_variable answered;
  bool prompt_out = false;  // a prompt is out, on the screen or waiting for it
  // The keyring was unlocked elsewhere while the prompt was out: nobody waits for its answer.
  bool superseded = false;
  // The user's last answer was no, and nobody asked again since, nor was the keyring found open.
  bool declined = false;
  std::uint64_t answers = 0;  // answers so far: the prompts', and unlocks seen elsewhere
  StoreResult<void> last_answer;
  UnlockClock::time_point next_told;

  bool awaited() const { return prompt_out && !superseded; }
};

LibsecretSecretStore::LibsecretSecretStore(std::string_view application,
                                           std::function<std::string()> service,
                                           std::chrono::milliseconds unlock_wait)
    : schema_name_(std::string(application) + ".Credential"),
      schema_(make_credential_schema(schema_name_)),
      resolve_service_(std::move(service)),
      unlock_wait_(unlock_wait),
      unlocks_(std::make_shared<Unlocks>()) {}

LibsecretSecretStore::LibsecretSecretStore(std::string_view application, std::string service,
                                           std::chrono::milliseconds unlock_wait)
    : LibsecretSecretStore(
          application, [service] { return service; }, unlock_wait) {}

const std::string& LibsecretSecretStore::service() {
  std::call_once(resolved_, [this] { service_ = resolve_service_(); });
  return service_;
}

StoreResult<std::optional<SecretText>> LibsecretSecretStore::read_entry(std::string_view entry) {
  return watched(on_a_fresh_connection_when_lost([&] { return read_once(entry); }));
}

StoreResult<void> LibsecretSecretStore::write_entry(std::string_view entry,
                                                    const SecretText& secret) {
  return watched(on_a_fresh_connection_when_lost([&] { return write_once(entry, secret); }));
}

StoreResult<void> LibsecretSecretStore::erase_entry(std::string_view entry) {
  return watched(on_a_fresh_connection_when_lost([&] { return erase_once(entry); }));
}

// The entry named in the messages of an unlock asked for by itself.
constexpr std::string_view kUnlockSubject = "(the unlock asked for)";

StoreResult<void> LibsecretSecretStore::unlock_store() {
  user_asks_for_unlock();
  return watched(on_a_fresh_connection_when_lost([&]() -> StoreResult<void> {
    g_autoptr(GError) error = nullptr;
    Service secret_service(secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error));
    if (error != nullptr) {
      return std::unexpected(store_error(*error, "reaching the keyring for", kUnlockSubject));
    }
    return unlock_default_collection(secret_service.get(), kUnlockSubject);
  }));
}

void LibsecretSecretStore::user_asks_for_unlock() {
  std::lock_guard lock(unlocks_->mutex);
  unlocks_->declined = false;
}

std::optional<KeyringState> LibsecretSecretStore::held_state() {
  std::lock_guard lock(unlocks_->mutex);
  if (unlocks_->awaited()) {
    return KeyringState::waiting_for_unlock;
  }
  if (unlocks_->declined) {
    return KeyringState::declined;
  }
  return std::nullopt;
}

void LibsecretSecretStore::found_open() {
  std::lock_guard lock(unlocks_->mutex);
  unlocks_->declined = false;
}

template <typename T>
StoreResult<T> LibsecretSecretStore::watched(StoreResult<T> result) {
  if (!result && result.error().kind == Kind::unavailable) {
    watch_keyring();
  }
  return result;
}

void LibsecretSecretStore::watch_keyring() {
  std::call_once(watching_, [this] {
    watch_ = std::make_unique<SecretServiceWatch>(
        [this](const SecretServiceSeen& seen) { this->seen(seen); });
  });
}

// An unlock seen elsewhere answers the prompt out, and lifts a declined one; a service that went
// or came back is told, a lock it came back with too.
void LibsecretSecretStore::seen(const SecretServiceSeen& seen) {
  if (!seen.there) {
    tell_seen(KeyringState::unreachable);
    return;
  }
  if (seen.default_locked == false) {
    {
      Unlocks& unlocks = *unlocks_;
      std::lock_guard lock(unlocks.mutex);
      unlocks.declined = false;
      if (unlocks.awaited()) {
        unlocks.superseded = true;
        ++unlocks.answers;
        unlocks.last_answer = {};
        unlocks.answered.notify_all();
      }
    }
    tell_seen(KeyringState::usable);
  } else if (seen.default_locked == true && keyring_state() == KeyringState::unreachable) {
    tell_seen(held_state().value_or(KeyringState::locked));
  }
}

StoreResult<std::optional<SecretText>> LibsecretSecretStore::read_once(std::string_view entry) {
  MIREVAST_TRY(ItemList items, find_items(entry, SECRET_SEARCH_LOAD_SECRETS));
  if (items.get() == nullptr) {
    return std::optional<SecretText>{};
  }
  SecretValue* value = secret_item_get_secret(SECRET_ITEM(items.get()->data));
  if (value == nullptr) {
    return std::unexpected(
        CredentialStoreError{Kind::platform_failure,
                             fmt::format("the secret of entry \"{}\" was not handed out", entry)});
  }
  gsize length = 0;
  const gchar* bytes = secret_value_get(value, &length);
  SecretText secret(std::string_view(bytes, length));
  secret_value_unref(value);  // libsecret keeps the value in memory it wipes on release
  if (!utf16_length(secret.view())) {
    return std::unexpected(CredentialStoreError{
        Kind::not_valid_text, fmt::format("the secret of entry \"{}\" is not UTF-8 text", entry)});
  }
  return std::optional<SecretText>{std::move(secret)};
}

StoreResult<void> LibsecretSecretStore::write_once(std::string_view entry,
                                                   const SecretText& secret) {
  {
    g_autoptr(GError) error = nullptr;
    Service secret_service(secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error));
    if (error != nullptr) {
      return std::unexpected(store_error(*error, "reaching the keyring for", entry));
    }
    // libsecret would wait for the unlock of a locked collection without end.
    MIREVAST_TRY(unlock_default_collection(secret_service.get(), entry));
  }
  const std::string name(entry);
  const std::string label = fmt::format("{} ({})", entry, service());
  // The binary form keeps the exact bytes; the text form would stop at an embedded zero.
  SecretValue* value =
      secret_value_new(secret.c_str(), static_cast<gssize>(secret.size()), kTextContent);
  g_autoptr(GError) error = nullptr;
  secret_password_store_binary_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value,
                                    nullptr, &error, kServiceAttribute, service().c_str(),
                                    kEntryAttribute, name.c_str(), nullptr);
  secret_value_unref(value);
  if (error != nullptr) {
    return std::unexpected(store_error(*error, "writing", entry));
  }
  return {};
}

StoreResult<void> LibsecretSecretStore::erase_once(std::string_view entry) {
  // A locked item is not deleted, yet libsecret answers as if there had been none: found (and
  // unlocked) first, so that a locked keyring is told and never passes for a sign-out that
  // happened.
  MIREVAST_TRY(find_items(entry, SECRET_SEARCH_ALL));
  const std::string name(entry);
  g_autoptr(GError) error = nullptr;
  // FALSE without an error means there was nothing to delete, which counts as deleted.
  secret_password_clear_sync(schema(), nullptr, &error, kServiceAttribute, service().c_str(),
                             kEntryAttribute, name.c_str(), nullptr);
  if (error != nullptr) {
    return std::unexpected(store_error(*error, "deleting", entry));
  }
  return {};
}

StoreResult<LibsecretSecretStore::ItemList> LibsecretSecretStore::find_items(
    std::string_view entry, SecretSearchFlags flags) {
  const std::string name(entry);
  g_autoptr(GError) error = nullptr;
  Service secret_service(secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error));
  if (error != nullptr) {
    return std::unexpected(store_error(*error, "reaching the keyring for", entry));
  }
  g_autoptr(GHashTable) attributes = secret_attributes_build(
      schema(), kServiceAttribute, service().c_str(), kEntryAttribute, name.c_str(), nullptr);
  const std::uint64_t answers_seen = unlock_answers();
  const auto search = [&]() -> StoreResult<ItemList> {
    ItemList items(secret_service_search_sync(secret_service.get(), schema(), attributes, flags,
                                              nullptr, &error));
    if (error != nullptr) {
      return std::unexpected(store_error(*error, "looking up", entry));
    }
    return items;
  };
  MIREVAST_TRY(ItemList items, search());
  ItemList locked;
  for (GList* item = items.get(); item != nullptr; item = item->next) {
    if (secret_item_get_locked(SECRET_ITEM(item->data)) != FALSE) {
      locked.reset(g_list_prepend(locked.release(), g_object_ref(item->data)));
    }
  }
  if (locked == nullptr) {
    if (items != nullptr) {
      found_open();
    }
    return items;
  }
  MIREVAST_TRY(await_unlock(secret_service.get(), locked.get(), answers_seen));
  // Found again, now with their secrets.
  MIREVAST_TRY(items, search());
  for (GList* item = items.get(); item != nullptr; item = item->next) {
    if (secret_item_get_locked(SECRET_ITEM(item->data)) != FALSE) {
      return std::unexpected(still_locked(entry));
    }
  }
  return items;
}

StoreResult<void> LibsecretSecretStore::unlock_default_collection(SecretService* secret_service,
                                                                  std::string_view entry) {
  const std::uint64_t answers_seen = unlock_answers();
  g_autoptr(GError) error = nullptr;
  g_autoptr(SecretCollection) collection = secret_collection_for_alias_sync(
      secret_service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
  if (error != nullptr) {
    return std::unexpected(store_error(*error, "finding the collection for", entry));
  }
  // Without a default collection the write itself tells what is wrong.
  if (collection == nullptr || secret_collection_get_locked(collection) == FALSE) {
    return {};
  }
  GList objects{collection, nullptr, nullptr};
  return await_unlock(secret_service, &objects, answers_seen);
}

std::uint64_t LibsecretSecretStore::unlock_answers() {
  std::lock_guard lock(unlocks_->mutex);
  return unlocks_->answers;
}

StoreResult<void> LibsecretSecretStore::await_unlock(SecretService* secret_service, GList* objects,
                                                     std::uint64_t answers_seen) {
  watch_keyring();
  Unlocks& unlocks = *unlocks_;
  std::unique_lock lock(unlocks.mutex);
  if (!unlocks.awaited() && unlocks.answers != answers_seen) {
    return unlocks.last_answer;
  }
  const auto asked = UnlockClock::now();
  if (!unlocks.awaited()) {
    if (unlocks.declined) {
      return std::unexpected(CredentialStoreError{
          Kind::no_access,
          "the keyring stays locked: its unlock was declined, and is asked for "
          "again only when the user asks"});
    }
    unlocks.next_told = asked + kFirstWaitTold;
    if (unlocks.prompt_out) {
      // The keyring is locked again while a prompt no wait needed is still up: that one is
      // waited for, not a second one.
      unlocks.superseded = false;
    } else {
      unlocks.prompt_out = true;
      // The prompt's answer may come after every caller stopped waiting: the thread holds what
      // it needs and tells whoever waits then.
      std::thread([shared = unlocks_, service = SECRET_SERVICE(g_object_ref(secret_service)),
                   requested = g_list_copy_deep(
                       objects,
                       [](gconstpointer object, gpointer) {
                         return g_object_ref(const_cast<gpointer>(object));
                       },
                       nullptr)] {
        UnlockAnswer answer = run_unlock(service, requested);
        g_list_free_full(requested, g_object_unref);
        g_object_unref(service);
        std::lock_guard answered(shared->mutex);
        shared->prompt_out = false;
        if (std::exchange(shared->superseded, false)) {
          return;  // an unlock elsewhere answered it already
        }
        ++shared->answers;
        shared->declined = answer.declined;
        shared->last_answer = std::move(answer.result);
        shared->answered.notify_all();
      }).detach();
    }
  }
  const std::uint64_t answers_before = unlocks.answers;
  const auto until = asked + unlock_wait_;
  while (unlocks.answers == answers_before) {
    const auto now = UnlockClock::now();
    if (now >= until) {
      return std::unexpected(CredentialStoreError{
          Kind::no_access, fmt::format("the keyring was not unlocked within {}; its prompt stays",
                                       wait_text(unlock_wait_))});
    }
    if (now >= unlocks.next_told) {
      unlocks.next_told = now + kWaitToldAgain;
      lock.unlock();
      tell_waiting_for_unlock();
      lock.lock();
      continue;
    }
    unlocks.answered.wait_until(lock, std::min(until, unlocks.next_told));
  }
  return unlocks.last_answer;
}

}  // namespace mirevast::platform
