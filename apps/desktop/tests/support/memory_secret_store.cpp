#include "support/memory_secret_store.hpp"

namespace mirevast::platform {

void MemorySecretStore::set_available(bool available) {
  std::lock_guard lock(mutex_);
  available_ = available;
}

std::size_t MemorySecretStore::entry_count() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

StoreResult<void> MemorySecretStore::check_available() const {
  if (!available_) {
    return std::unexpected(CredentialStoreError{CredentialStoreError::Kind::unavailable,
                                                "the in-memory store is switched off"});
  }
  return {};
}

StoreResult<std::optional<SecretText>> MemorySecretStore::read_entry(std::string_view entry) {
  std::lock_guard lock(mutex_);
  if (auto available = check_available(); !available) {
    return std::unexpected(available.error());
  }
  auto it = entries_.find(entry);
  if (it == entries_.end()) {
    return std::optional<SecretText>{};
  }
  return std::optional<SecretText>{SecretText(it->second.view())};
}

StoreResult<void> MemorySecretStore::write_entry(std::string_view entry, const SecretText& secret) {
  std::lock_guard lock(mutex_);
  if (auto available = check_available(); !available) {
    return available;
  }
  entries_.insert_or_assign(std::string(entry), SecretText(secret.view()));
  return {};
}

StoreResult<void> MemorySecretStore::erase_entry(std::string_view entry) {
  std::lock_guard lock(mutex_);
  if (auto available = check_available(); !available) {
    return available;
  }
  if (auto it = entries_.find(entry); it != entries_.end()) {
    entries_.erase(it);
  }
  return {};
}

}  // namespace mirevast::platform
