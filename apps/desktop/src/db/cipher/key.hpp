#pragma once
// A database key as given to the key pragma or to attach(): either the raw form x'<64 hex>'
// (32 key bytes used as they are) or a passphrase (stretched with PBKDF2 over the file's salt).
// The bytes are wiped when a Key goes away.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace mirevast::db::cipher {

class Key {
 public:
  enum class Kind { raw, passphrase };

  // "" means no key (a plain database); x'<64 hex>' is a raw key; any other text a passphrase.
  static std::optional<Key> parse(std::string_view text);

  Key(const Key& other);
  Key& operator=(const Key& other);
  Key(Key&& other) noexcept;
  Key& operator=(Key&& other) noexcept;
  ~Key();

  Kind kind() const { return kind_; }
  // The 32 key bytes of a raw key, or the passphrase's bytes.
  std::span<const std::uint8_t> bytes() const { return bytes_; }

 private:
  Key(Kind kind, std::vector<std::uint8_t> bytes) : kind_(kind), bytes_(std::move(bytes)) {}
  void wipe();

  Kind kind_;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace mirevast::db::cipher
