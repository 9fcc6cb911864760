#pragma once
// A database key as given to the key pragma or to attach(): either the raw form x'<64 hex>'
// (32 key bytes used as they are), the raw form with the file's salt after it, x'<96 hex>', or
// a passphrase (stretched with PBKDF2 over the file's salt). The key bytes are wiped when a Key
// goes away.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "db/cipher/format.hpp"

namespace mirevast::db::cipher {

class Key {
 public:
  enum class Kind { raw, passphrase };

  // "" means no key (a plain database); x'<64 hex>' is a raw key, x'<96 hex>' a raw key and a
  // salt; any other text a passphrase.
  static std::optional<Key> parse(std::string_view text);

  Key(const Key& other);
  Key& operator=(const Key& other);
  Key(Key&& other) noexcept;
  Key& operator=(Key&& other) noexcept;
  ~Key();

  Kind kind() const { return kind_; }
  // The 32 key bytes of a raw key, or the passphrase's bytes.
  std::span<const std::uint8_t> bytes() const { return bytes_; }
  // The salt a raw key was given with: a file keyed so must carry it, a new file takes it.
  const std::optional<Salt>& salt() const { return salt_; }

 private:
  Key(Kind kind, std::vector<std::uint8_t> bytes, std::optional<Salt> salt = std::nullopt)
      : kind_(kind), bytes_(std::move(bytes)), salt_(salt) {}
  void wipe();

  Kind kind_;
  std::vector<std::uint8_t> bytes_;
  std::optional<Salt> salt_;
};

}  // namespace mirevast::db::cipher
