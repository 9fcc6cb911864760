/*
 * Parses one part of a workbook and finds its elements and attributes by local name. Nodes handed
 * out point into the XmlPart, so it must outlive them. A lookup on an empty node gives an empty
 * node or attribute again, so callers can chain lookups and check only the last result.
 */
#include "platform/linux/workbook/workbook_xml.hpp"

namespace mirevast::platform::workbook {

namespace {

// Blanks alone in an element are kept: a text run of one blank separates two words.
constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_doctype;

std::string unreadable(std::string_view name) {
  return "Der Teil „" + std::string(name) + "“ der Arbeitsmappe ist kein gültiges XML.";
}

// Works only because kParseOptions has parse_doctype: without it the parser would skip the
// declaration and leave no node to find here.
bool has_doctype(const pugi::xml_document& document) {
  for (pugi::xml_node node : document.children()) {
    if (node.type() == pugi::node_doctype) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::expected<std::unique_ptr<XmlPart>, std::string> XmlPart::parse(std::string content,
                                                                    std::string_view name) {
  auto part = std::make_unique<XmlPart>();
  // The text has to be in its final place before parsing, because the tree keeps pointers into
  // this buffer. The part lives on the heap, so handing on the unique_ptr moves neither the text
  // nor the tree.
  part->content_ = std::move(content);
  const pugi::xml_parse_result parsed = part->document_.load_buffer_inplace(
      part->content_.data(), part->content_.size(), kParseOptions, pugi::encoding_utf8);
  if (!parsed || has_doctype(part->document_) || !part->root()) {
    return std::unexpected(unreadable(name));
  }
  return part;
}

std::string_view local_name(const char* name) {
  const std::string_view full(name);
  const std::size_t colon = full.find(':');
  return colon == std::string_view::npos ? full : full.substr(colon + 1);
}

pugi::xml_node child(pugi::xml_node node, std::string_view name) {
  for (pugi::xml_node element : node.children()) {
    if (element.type() == pugi::node_element && local_name(element.name()) == name) {
      return element;
    }
  }
  return {};
}

pugi::xml_attribute attribute(pugi::xml_node node, std::string_view name) {
  for (pugi::xml_attribute found : node.attributes()) {
    if (local_name(found.name()) == name) {
      return found;
    }
  }
  return {};
}

std::string joined_text(pugi::xml_node node, std::string_view name) {
  std::string text;
  for (pugi::xml_node element : node.children()) {
    if (element.type() == pugi::node_element && local_name(element.name()) == name) {
      text += element.text().get();
    }
  }
  return text;
}

}  // namespace mirevast::platform::workbook
