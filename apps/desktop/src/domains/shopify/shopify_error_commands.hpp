#pragma once
// The command edge's half of ShopifyError: the failure the front end shows for it. Domain code
// never builds one; the commands that meet the error include this.

#include "commands/command_error.hpp"
#include "domains/shopify/shopify_error.hpp"

namespace mirevast::shopify {

// The user's German text.
commands::CommandError to_failure(const ShopifyError& error);

}  // namespace mirevast::shopify
