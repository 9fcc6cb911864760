#pragma once
// Error texts may quote the statement they come from; a key in it must not travel on.

#include <string>
#include <string_view>

namespace mirevast::db::cipher {

// Replaces every raw key literal x'<hex>' (16 hex digits or more) with x'…', and every
// occurrence of `secret` (a passphrase, when known) with "…".
std::string redact_key_text(std::string_view text, std::string_view secret = {});

}  // namespace mirevast::db::cipher
