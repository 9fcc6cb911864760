#pragma once
// The URL opener on Linux: GIO's default handler for the address's scheme, as the desktop's
// settings choose it (xdg-open's choice).

#include "platform/url_opener.hpp"

namespace mirevast::platform {

class GioUrlOpener : public UrlOpener {
 public:
  std::expected<void, DesktopError> open_url(std::string_view url) override;
};

}  // namespace mirevast::platform
