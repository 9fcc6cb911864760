#pragma once
// Whether the system's own API service (behind the cloud AI chat) answers at all: one short
// health request, a plain yes or no, never an error.

#include <string_view>

namespace mirevast::chat {

// A 2xx answer to GET <base>/health within 2 seconds. A blank base address sends nothing;
// any other failure (refused, too slow, another status, an invalid address) is false.
bool api_service_answers(std::string_view base_url, std::string_view client_version);

}  // namespace mirevast::chat
