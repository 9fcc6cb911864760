#pragma once
// add_document's arguments as the documents view sends them over the bridge: the file's bytes
// as a JSON array of numbers, written straight into the text (a JSON library would take many
// times the file's size for the array).

#include <charconv>
#include <string>
#include <string_view>

namespace mirevast::testing {

inline std::string upload_body(std::string_view file_name, std::string_view bytes) {
  std::string body = R"({"fileName":")" + std::string(file_name) + R"(","bytes":[)";
  body.reserve(body.size() + 4 * bytes.size() + 2);
  char digits[4];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) {
      body.push_back(',');
    }
    auto end = std::to_chars(digits, digits + 3, static_cast<unsigned char>(bytes[i])).ptr;
    body.append(digits, end);
  }
  return body + "]}";
}

}  // namespace mirevast::testing
