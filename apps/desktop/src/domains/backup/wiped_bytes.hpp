#pragma once
// Bytes that must not outlive their use (a plain database image, a derived key): overwritten
// with zeros when released. Move-only, so no copy is left behind unnoticed.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace mirevast::backup {

class WipedBytes {
 public:
  WipedBytes() = default;
  explicit WipedBytes(std::size_t size) : bytes_(size) {}
  ~WipedBytes() { wipe(); }
  WipedBytes(WipedBytes&& other) noexcept = default;
  WipedBytes& operator=(WipedBytes&& other) noexcept;
  WipedBytes(const WipedBytes&) = delete;
  WipedBytes& operator=(const WipedBytes&) = delete;

  std::uint8_t* data() { return bytes_.data(); }
  const std::uint8_t* data() const { return bytes_.data(); }
  std::size_t size() const { return bytes_.size(); }
  std::span<const std::uint8_t> view() const { return bytes_; }
  // Shortens without reallocating; the cut-off bytes are wiped.
  void shrink_to(std::size_t size);
  void wipe();

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace mirevast::backup
