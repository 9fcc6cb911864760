#pragma once
// Taking in a file the user hands to the documents view: it is checked for size, stored once
// per account, recorded in the security log, and its text is read from the file and stored
// with the state that says how far reading got; a picture, or a PDF with pages that are
// pictures, goes through text recognition in the same call. Once stored, the file stays in the
// archive whatever fails later in the call.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "commands/command.hpp"
#include "commands/command_error.hpp"
#include "domains/documents/source_record.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::documents {

// 64 MB, where the refusal's "MB" means 1,048,576 bytes; it names the byte count too.
inline constexpr std::size_t kMaxUploadBytes = commands::kMaxByteArgument;

// The file as the front end sent it; views of the caller's data, valid for the call.
struct DocumentUpload {
  std::string_view file_name;
  std::optional<std::string_view> declared_media_type;
  std::filesystem::path file;  // where its bytes lie for the call
  // Set once the caller no longer waits: text recognition then stops.
  const std::atomic<bool>* caller_gone = nullptr;
};

struct AddedDocument {
  Source source;
  bool already_held = false;
  std::optional<std::string> extraction_note;  // German, one sentence for the user
  std::int64_t passages = 0;
};

// Why the bytes are not taken at all (none, or more than the limit); nothing when they are.
std::optional<std::string> upload_size_refusal(std::size_t byte_count);

std::expected<AddedDocument, commands::CommandError> add_document(runtime::AppState& state,
                                                                  DocumentUpload upload);

// {"source", "alreadyHeld", "extractionNote", "passages"}, in this order.
Json added_document_json(const AddedDocument& added);

// The add_document command: reads "fileName", "declaredMediaType" and "bytes".
commands::Outcome add_document_command(commands::Call& call);

}  // namespace mirevast::documents
