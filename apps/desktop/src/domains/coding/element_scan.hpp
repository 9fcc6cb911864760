#pragma once
// The element check's one pass over an HTML file: tags are found line by line ("<" to the next
// ">" on the same line), void, self-closing and "!" tags are passed over, and a stack of open
// elements meets each closing tag. The content of script and style is not markup, so it is
// skipped up to its closing tag: "a < b" in a script opens no element. The checker and the fix
// that inserts a closing tag share this pass, so both see the same elements.

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mirevast::coding {

struct OpenElement {
  std::string name;  // ASCII lower case
  std::size_t line = 0;
};

struct ElementScan {
  // A closing tag found its element; `above` are the entries left open above it, lowest first.
  // `column` is the byte offset of the closing tag's "<". Answer true to end the scan.
  std::function<bool(std::span<const OpenElement> above, std::size_t line, std::size_t column)>
      closed;
  std::function<void(const OpenElement& element)> never_closed;
  std::function<void(std::string_view name, std::size_t line)> closed_without_open;
};

// Runs the pass; false when `closed` ended it early.
bool scan_elements(const std::vector<std::string_view>& lines, const ElementScan& scan);

}  // namespace mirevast::coding
