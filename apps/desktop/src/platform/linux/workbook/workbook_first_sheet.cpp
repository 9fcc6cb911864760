#include "platform/linux/workbook/workbook_first_sheet.hpp"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/try.hpp"
#include "platform/linux/workbook/workbook_archive.hpp"
#include "platform/linux/workbook/workbook_sheet.hpp"
#include "platform/linux/workbook/workbook_styles.hpp"
#include "platform/linux/workbook/workbook_xml.hpp"

namespace mirevast::platform::workbook {

namespace {

constexpr std::string_view kDefaultWorkbook = "xl/workbook.xml";
constexpr std::string_view kNoSheetPart = "Das erste Blatt der Arbeitsmappe fehlt in der Datei.";

struct Relationship {
  std::string type;
  std::string target;  // the part's name in the package
};
// By relationship id.
using Relationships = std::map<std::string, Relationship, std::less<>>;

// The folder of a part's name, with its trailing '/' ("xl/" for "xl/workbook.xml").
std::string folder_of(std::string_view part) {
  const std::size_t slash = part.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

// A relationship's target as a part name: from the package's root when it begins with '/',
// else from the source's folder, with ".." stepping up.
std::string resolve_target(std::string_view folder, std::string_view target) {
  std::string joined = target.starts_with('/') ? std::string(target.substr(1))
                                               : std::string(folder) + std::string(target);
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= joined.size()) {
    const std::size_t end = std::min(joined.find('/', start), joined.size());
    const std::string piece = joined.substr(start, end - start);
    if (piece == "..") {
      if (!parts.empty()) {
        parts.pop_back();
      }
    } else if (!piece.empty() && piece != ".") {
      parts.push_back(piece);
    }
    start = end + 1;
  }
  std::string name;
  for (const std::string& piece : parts) {
    name += (name.empty() ? "" : "/") + piece;
  }
  return name;
}

// The part parsed; none when the package has no such part.
std::expected<std::unique_ptr<XmlPart>, std::string> optional_part(const WorkbookArchive& archive,
                                                                   std::string_view name) {
  MIREVAST_TRY(auto content, archive.part(name));
  if (!content) {
    return nullptr;
  }
  return XmlPart::parse(std::move(*content), name);
}

// The relationships of a part, from "<folder>_rels/<file>.rels"; none when it has none.
std::expected<Relationships, std::string> relationships_of(const WorkbookArchive& archive,
                                                           std::string_view part) {
  const std::string folder = folder_of(part);
  const std::string name = folder + "_rels/" + std::string(part.substr(folder.size())) + ".rels";
  MIREVAST_TRY(const auto rels, optional_part(archive, name));
  Relationships found;
  if (!rels) {
    return found;
  }
  for (pugi::xml_node relationship : rels->root().children()) {
    if (local_name(relationship.name()) != "Relationship") {
      continue;
    }
    found.emplace(attribute(relationship, "Id").value(),
                  Relationship{attribute(relationship, "Type").value(),
                               resolve_target(folder, attribute(relationship, "Target").value())});
  }
  return found;
}

std::optional<std::string> target_of_type(const Relationships& relationships,
                                          std::string_view type) {
  for (const auto& [id, relationship] : relationships) {
    if (relationship.type.ends_with(type)) {
      return relationship.target;
    }
  }
  return std::nullopt;
}

std::expected<std::vector<std::string>, std::string> shared_strings(
    const WorkbookArchive& archive, const Relationships& relationships) {
  std::vector<std::string> strings;
  const auto name = target_of_type(relationships, "/sharedStrings");
  if (!name) {
    return strings;
  }
  MIREVAST_TRY(const auto part, optional_part(archive, *name));
  if (part) {
    for (pugi::xml_node item : part->root().children()) {
      if (local_name(item.name()) == "si") {
        strings.push_back(string_item_text(item));
      }
    }
  }
  return strings;
}

std::expected<std::vector<bool>, std::string> styles_of(const WorkbookArchive& archive,
                                                        const Relationships& relationships) {
  const auto name = target_of_type(relationships, "/styles");
  if (!name) {
    return std::vector<bool>{};
  }
  MIREVAST_TRY(const auto part, optional_part(archive, *name));
  return part ? date_styles(part->root()) : std::vector<bool>{};
}

DateSystem date_system(pugi::xml_node workbook_root) {
  const pugi::xml_attribute flag = attribute(child(workbook_root, "workbookPr"), "date1904");
  return flag.as_bool() ? DateSystem::from_1904 : DateSystem::from_1900;
}

// The workbook part the package names, or the usual one.
std::expected<std::string, std::string> workbook_part(const WorkbookArchive& archive) {
  MIREVAST_TRY(const Relationships package, relationships_of(archive, ""));
  return target_of_type(package, "/officeDocument").value_or(std::string(kDefaultWorkbook));
}

}  // namespace

std::expected<std::optional<SheetRows>, std::string> read_first_sheet(std::string_view bytes) {
  MIREVAST_TRY(const WorkbookArchive archive, WorkbookArchive::open(bytes));
  MIREVAST_TRY(const std::string workbook_name, workbook_part(archive));
  MIREVAST_TRY(const auto workbook, optional_part(archive, workbook_name));
  if (!workbook) {
    return std::unexpected(std::string("Die Datei ist keine lesbare Excel-Arbeitsmappe (.xlsx)."));
  }
  const pugi::xml_node sheet = child(child(workbook->root(), "sheets"), "sheet");
  if (!sheet) {
    return std::nullopt;
  }
  MIREVAST_TRY(const Relationships relationships, relationships_of(archive, workbook_name));
  const auto found = relationships.find(attribute(sheet, "id").value());
  if (found == relationships.end()) {
    return std::unexpected(std::string(kNoSheetPart));
  }
  MIREVAST_TRY(const auto strings, shared_strings(archive, relationships));
  MIREVAST_TRY(const auto styles, styles_of(archive, relationships));
  MIREVAST_TRY(const auto sheet_part, optional_part(archive, found->second.target));
  if (!sheet_part) {
    return std::unexpected(std::string(kNoSheetPart));
  }
  return sheet_table(sheet_part->root(), {strings, styles, date_system(workbook->root())});
}

}  // namespace mirevast::platform::workbook
