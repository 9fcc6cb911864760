/*
 * Passes a key through one thread-local slot, which the constructor fills and a claim or the
 * destructor empties.
 */
#include "db/cipher/key_handoff.hpp"

namespace mirevast::db::cipher {
namespace {

thread_local std::optional<HandedKey> pending;

}  // namespace

KeyHandoff::KeyHandoff(const std::optional<Key>& key) {
  pending = HandedKey{key};
}

KeyHandoff::~KeyHandoff() {
  pending.reset();
}

std::optional<HandedKey> claim_handed_key() {
  std::optional<HandedKey> claimed = std::move(pending);
  // A moved-from optional still counts as filled; without the reset a second claim would succeed.
  pending.reset();
  return claimed;
}

}  // namespace mirevast::db::cipher
