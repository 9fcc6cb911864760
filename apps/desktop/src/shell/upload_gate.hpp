#pragma once
// How many uploads serve mode takes in at once. Each holds its file (up to 64 MiB) and what
// reading it costs; a dozen at once took the program to gigabytes. A caller past the places
// waits, its body unread, and after a short wait is turned away with a hint to try again. When
// an upload is done, the memory it freed goes back to the system: the allocator would keep it
// for the program's life.

#include <malloc.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <semaphore>
#include <utility>

namespace mirevast::shell {

class UploadGate {
 public:
  static constexpr std::ptrdiff_t kAtOnce = 2;

  explicit UploadGate(std::chrono::milliseconds wait) : wait_(wait) {}

  // One upload's place; given back when it goes.
  class Place {
   public:
    Place(Place&& other) noexcept : gate_(std::exchange(other.gate_, nullptr)) {}
    Place& operator=(Place&&) = delete;
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;
    ~Place() {
      if (gate_ != nullptr) {
        gate_->places_.release();
        ::malloc_trim(0);
      }
    }

   private:
    friend class UploadGate;
    explicit Place(UploadGate* gate) : gate_(gate) {}
    UploadGate* gate_;
  };

  // A place, waiting for one up to the gate's wait; nullopt when none came free.
  std::optional<Place> enter() {
    if (!places_.try_acquire_for(wait_)) {
      return std::nullopt;
    }
    return Place(this);
  }

 private:
  std::counting_semaphore<kAtOnce> places_{kAtOnce};
  std::chrono::milliseconds wait_;
};

}  // namespace mirevast::shell
