#include "platform/linux/libsecret_secret_store.hpp"

#include <fmt/format.h>

#include "base/try.hpp"

namespace mirevast::platform {

namespace {

using Kind = CredentialStoreError::Kind;

constexpr const char* kServiceAttribute = "service";
constexpr const char* kEntryAttribute = "entry";
constexpr const char* kTextContent = "text/plain";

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

}  // namespace

LibsecretSecretStore::LibsecretSecretStore(std::string_view application,
                                           std::function<std::string()> service)
    : schema_name_(std::string(application) + ".Credential"),
      schema_(make_credential_schema(schema_name_)),
      resolve_service_(std::move(service)) {}

LibsecretSecretStore::LibsecretSecretStore(std::string_view application, std::string service)
    : LibsecretSecretStore(application, [service] { return service; }) {}

const std::string& LibsecretSecretStore::service() {
  std::call_once(resolved_, [this] { service_ = resolve_service_(); });
  return service_;
}

StoreResult<std::optional<SecretText>> LibsecretSecretStore::read_entry(std::string_view entry) {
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

StoreResult<void> LibsecretSecretStore::write_entry(std::string_view entry,
                                                    const SecretText& secret) {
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

StoreResult<void> LibsecretSecretStore::erase_entry(std::string_view entry) {
  // A locked item is not deleted, yet libsecret answers as if there had been none: found first,
  // so that a locked keyring is told and never passes for a sign-out that happened.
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
  SecretService* secret_service =
      secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
  if (error != nullptr) {
    return std::unexpected(store_error(*error, "reaching the keyring for", entry));
  }
  g_autoptr(GHashTable) attributes = secret_attributes_build(
      schema(), kServiceAttribute, service().c_str(), kEntryAttribute, name.c_str(), nullptr);
  ItemList items(secret_service_search_sync(
      secret_service, schema(), attributes,
      static_cast<SecretSearchFlags>(flags | SECRET_SEARCH_UNLOCK), nullptr, &error));
  g_object_unref(secret_service);
  if (error != nullptr) {
    return std::unexpected(store_error(*error, "looking up", entry));
  }
  // An unlocked item comes first; one still locked after the unlock was asked for (no prompt
  // could be shown, or the user dismissed it) holds a secret nobody may read now.
  for (GList* item = items.get(); item != nullptr; item = item->next) {
    if (secret_item_get_locked(SECRET_ITEM(item->data)) != FALSE) {
      return std::unexpected(CredentialStoreError{
          Kind::no_access, fmt::format("entry \"{}\" lies in a locked keyring", entry)});
    }
  }
  return items;
}

}  // namespace mirevast::platform
