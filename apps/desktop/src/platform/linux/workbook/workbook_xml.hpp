#pragma once
// One XML part of a workbook as a document tree, parsed in the part's own buffer. Elements are
// matched by their local name, since writers differ in the prefix they give the spreadsheet
// namespace ("x:row" and "row" are one element). A document type declaration is refused: no
// part of a workbook has one, and none is ever expanded.

#include <pugixml.hpp>

#include <expected>
#include <memory>
#include <string>
#include <string_view>

namespace mirevast::platform::workbook {

class XmlPart {
 public:
  // The error is German, for the user; `name` says which part it was.
  static std::expected<std::unique_ptr<XmlPart>, std::string> parse(std::string content,
                                                                    std::string_view name);

  pugi::xml_node root() const { return document_.document_element(); }

 private:
  std::string content_;  // the tree points into it
  pugi::xml_document document_;
};

// The name without its namespace prefix.
std::string_view local_name(const char* name);

// The first child element of this local name; an empty node when there is none.
pugi::xml_node child(pugi::xml_node node, std::string_view name);

// The first attribute of this local name, whatever its prefix; empty when there is none.
pugi::xml_attribute attribute(pugi::xml_node node, std::string_view name);

// The text of every child element of this local name, joined ("t" of a rich text run).
std::string joined_text(pugi::xml_node node, std::string_view name);

}  // namespace mirevast::platform::workbook
