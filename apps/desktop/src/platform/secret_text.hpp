#pragma once
// A secret held in memory: one buffer of its own, overwritten with zeros when released, never
// copied behind the caller's back (move-only; moving hands over the buffer).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace mirevast::platform {

class SecretText {
 public:
  SecretText() = default;
  explicit SecretText(std::string_view text);
  ~SecretText();
  SecretText(SecretText&& other) noexcept;
  SecretText& operator=(SecretText&& other) noexcept;
  SecretText(const SecretText&) = delete;
  SecretText& operator=(const SecretText&) = delete;

  // Copies the text into a secret and overwrites the source, which is left empty.
  static SecretText take(std::string& source);

  std::string_view view() const { return {c_str(), size_}; }
  // Zero-terminated, for C interfaces.
  const char* c_str() const { return bytes_ ? bytes_.get() : ""; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // Overwrites and releases the secret now rather than at the end of the scope.
  void wipe();

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0;
};

// Overwrites a plain string's bytes with zeros and empties it.
void wipe_string(std::string& text);

}  // namespace mirevast::platform
