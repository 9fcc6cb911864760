#pragma once
// A credential store that lives in this process only, for tests of the code that uses secrets.
// It can be switched off to play a store that cannot be reached.

#include <map>
#include <mutex>
#include <string>

#include "platform/secret_store.hpp"

namespace mirevast::platform {

class MemorySecretStore : public SecretStore {
 public:
  // While unavailable, every operation fails with the unavailable case and changes nothing.
  void set_available(bool available);
  // How many entries are stored, so a test can see that nothing was touched.
  std::size_t entry_count() const;

 protected:
  StoreResult<std::optional<SecretText>> read_entry(std::string_view entry) override;
  StoreResult<void> write_entry(std::string_view entry, const SecretText& secret) override;
  StoreResult<void> erase_entry(std::string_view entry) override;

 private:
  StoreResult<void> check_available() const;

  mutable std::mutex mutex_;
  bool available_ = true;
  std::map<std::string, SecretText, std::less<>> entries_;
};

}  // namespace mirevast::platform
