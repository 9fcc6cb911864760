/*
 * Builds Excel packages in memory: workbook_parts turns a spec into named XML strings, and zipped
 * writes such parts through libzip into a buffer source whose bytes it returns. The sources hand
 * libzip pointers, not copies, and their content is read in zip_close, so the parts and the blank
 * part's state must live until then. A step that fails its check throws std::runtime_error with
 * the step's name.
 */
#include "support/statement_workbooks.hpp"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace mirevast::testing {

namespace {

// A part of blank content, made while libzip asks for it.
struct BlankPart {
  std::size_t size = 0;
  // Spaces handed out since the last open, never more than size.
  std::size_t given = 0;
  zip_error_t error{};
};

// Answers libzip's commands from the two counters alone, so even a huge part needs no more than
// the buffer libzip passes in. With a size of 10000 and reads of 8192 it gives 8192, then 1808,
// then 0, which ends the content.
zip_int64_t blank_part(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto* part = static_cast<BlankPart*>(state);
  switch (command) {
    case ZIP_SOURCE_OPEN:
      // A second open yields the same content again from its first byte.
      part->given = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      const std::size_t n = std::min<std::size_t>(length, part->size - part->given);
      std::memset(data, ' ', n);
      part->given += n;
      return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_STAT: {
      auto* stat = static_cast<zip_stat_t*>(data);
      zip_stat_init(stat);
      stat->size = part->size;
      // The valid bit tells libzip that the size is filled in; without it the value would not
      // count.
      stat->valid |= ZIP_STAT_SIZE;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&part->error, data, length);
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      // The list ends at -1; libzip learns from the bitmap which commands the callback takes.
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
      return -1;
  }
}

void require(bool done, const char* what) {
  if (!done) {
    throw std::runtime_error(std::string("zip fixture: ") + what);
  }
}

std::string zipped(const PackageParts& parts, BlankPart* blank, const std::string& blank_name) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
  require(target != nullptr, "buffer");
  // Closing the archive gives up its reference to the target; the extra one taken here lets the
  // bytes be read afterwards.
  zip_source_keep(target);
  zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
  require(archive != nullptr, "open");
  for (const auto& [name, content] : parts) {
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    require(source != nullptr && zip_file_add(archive, name.c_str(), source, 0) >= 0, "add");
  }
  if (blank != nullptr) {
    zip_source_t* source = zip_source_function(archive, blank_part, blank);
    require(source != nullptr && zip_file_add(archive, blank_name.c_str(), source, 0) >= 0,
            "add blank");
  }
  // The package is written here, which pulls the content out of the sources.
  require(zip_close(archive) == 0, "close");
  require(zip_source_open(target) == 0, "reopen");
  // The end position is the file's length: it sizes the string before the rewind and the read.
  require(zip_source_seek(target, 0, SEEK_END) == 0, "seek");
  const zip_int64_t size = zip_source_tell(target);
  require(size >= 0 && zip_source_seek(target, 0, SEEK_SET) == 0, "tell");
  std::string bytes(static_cast<std::size_t>(size), '\0');
  require(zip_source_read(target, bytes.data(), bytes.size()) == size, "read");
  zip_source_close(target);
  zip_source_free(target);
  zip_error_fini(&error);
  return bytes;
}

constexpr const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kRelationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

}  // namespace

std::string zip_package(const PackageParts& parts) {
  return zipped(parts, nullptr, {});
}

std::string zip_package_with_blank_part(const PackageParts& parts, const std::string& name,
                                        std::size_t size) {
  // This local outlives the zip_close inside zipped, as the callback needs.
  BlankPart blank{.size = size};
  zip_error_init(&blank.error);
  return zipped(parts, &blank, name);
}

// Shared strings, custom formats and rows go in as given, so the caller escapes their text and
// writes spec.prefix on their element names.
PackageParts workbook_parts(const WorkbookSpec& spec) {
  const std::string& p = spec.prefix;
  // The prefix "x:" loses its colon here and declares xmlns:x; an empty one declares the default
  // namespace.
  const std::string ns = p.empty() ? std::string("xmlns=\"") + kMain + "\""
                                   : "xmlns:" + p.substr(0, p.size() - 1) + "=\"" + kMain + "\"";
  const std::string sheet_head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  std::string strings = sheet_head + "<" + p + "sst " + ns + ">";
  for (const std::string& item : spec.shared_strings) {
    strings += "<" + p + "si>" + item + "</" + p + "si>";
  }
  strings += "</" + p + "sst>";
  std::string formats;
  // A cell's style index is the position in this list: {0, 14} makes s="1" the xf with numFmtId
  // 14.
  for (const unsigned id : spec.cell_formats) {
    formats += "<" + p + "xf numFmtId=\"" + std::to_string(id) + "\"/>";
  }
  const std::string styles = sheet_head + "<" + p + "styleSheet " + ns + "><" + p + "numFmts>" +
                             spec.custom_formats + "</" + p + "numFmts><" + p + "cellXfs>" +
                             formats + "</" + p + "cellXfs></" + p + "styleSheet>";
  // The sheet listed first, "Umsätze", has the higher sheetId and leads through rId7 to
  // statement.xml, so a reader that goes by the lowest sheetId or takes rId1 ends at "wrong
  // sheet".
  const std::string workbook =
      sheet_head + "<" + p + "workbook " + ns + " xmlns:r=\"" + kRelationships + "\"><" + p +
      "workbookPr" + (spec.date1904 ? " date1904=\"1\"" : "") + "/><" + p + "sheets><" + p +
      "sheet name=\"Umsätze\" sheetId=\"2\" r:id=\"rId7\"/><" + p +
      "sheet name=\"Alt\" sheetId=\"1\" r:id=\"rId1\"/></" + p + "sheets></" + p + "workbook>";
  const auto sheet = [&](const std::string& data) {
    return sheet_head + "<" + p + "worksheet " + ns + "><" + p + "sheetData>" + data + "</" + p +
           "sheetData></" + p + "worksheet>";
  };
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  // The workbook's targets come in three forms, plain relative, absolute from the package root
  // ("/xl/…") and with a leading "./", and a reader must resolve them all into xl/.
  return {
      {"[Content_Types].xml", sheet_head +
                                  "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                                  "content-types\"/>"},
      {"_rels/.rels", sheet_head +
                          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                          "relationships\"><Relationship Id=\"rId1\" Type=\"" +
                          rel + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml", workbook},
      {"xl/_rels/workbook.xml.rels",
       sheet_head +
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
           "relationships\"><Relationship Id=\"rId1\" Type=\"" +
           rel + "worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId7\" Type=\"" +
           rel +
           "worksheet\" Target=\"/xl/worksheets/statement.xml\"/><Relationship Id=\"rId3\" "
           "Type=\"" +
           rel + "sharedStrings\" Target=\"sharedStrings.xml\"/><Relationship Id=\"rId4\" Type=\"" +
           rel + "styles\" Target=\"./styles.xml\"/></Relationships>"},
      {"xl/sharedStrings.xml", strings},
      {"xl/styles.xml", styles},
      {"xl/worksheets/statement.xml", sheet(spec.sheet_data)},
      {"xl/worksheets/sheet1.xml",
       sheet("<" + p + "row r=\"1\"><" + p + "c r=\"A1\" t=\"inlineStr\"><" + p + "is><" + p +
             "t>wrong sheet</" + p + "t></" + p + "is></" + p + "c></" + p + "row>")},
  };
}

std::string statement_workbook(const WorkbookSpec& spec) {
  return zip_package(workbook_parts(spec));
}

}  // namespace mirevast::testing
