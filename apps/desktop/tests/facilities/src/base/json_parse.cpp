// The bounded reader may call the library's reader.
#include "base/json_parse.hpp"

bool read(std::string_view text, Builder& builder) {
  return Json::sax_parse(text, &builder);
}
