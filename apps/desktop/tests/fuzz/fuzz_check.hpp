#pragma once
// What the fuzz targets share: the rules they hold their readers to (a broken rule prints
// what was expected and aborts, and the driver keeps the input that did it) and the stand-ins
// for the right values ("@HOST@", "@TOKEN@") that their inputs carry.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace mirevast::fuzz {

[[noreturn]] inline void broken_rule(std::string_view rule) {
  std::fprintf(stderr, "fuzz: broken rule: %.*s\n", static_cast<int>(rule.size()), rule.data());
  std::abort();
}

inline void expect(bool holds, std::string_view rule) {
  if (!holds) {
    broken_rule(rule);
  }
}

inline void replace_all(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// The targets; each takes the input after its selecting first byte.
void read_json_inputs(std::string_view text);         // any other first byte
void check_caller_headers(std::string_view headers);  // 'h'
void send_to_bridge(std::string_view request);        // 'b'
void read_pdf_pages(std::string_view bytes);          // 'p'

}  // namespace mirevast::fuzz
