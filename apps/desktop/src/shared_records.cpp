/*
 * Converts between JSON and a few small records: it reads invoice lines and conversation messages,
 * and builds the messages that report a download. The readers return either a value or a text
 * describing the first problem found, and that text travels upwards unchanged until
 * read_invoice_line_items wraps it in a refusal naming the command and the argument. Invoice lines
 * are strict, where one bad line refuses the list, while conversation messages are lenient and
 * skip elements that do not fit. No state is kept between calls.
 */
#include "shared_records.hpp"

#include <cstdint>

#include <fmt/format.h>

#include "record_type_names.hpp"

namespace mirevast::records {

namespace {

using commands::invalid_type_description;

// The fourth value, the tax rate, may be left out of an array, hence two bounds.
constexpr std::size_t kRequiredLineValues = 3;
constexpr std::size_t kMostLineValues = 4;

std::expected<std::string, std::string> read_text(const Json& value) {
  if (!value.is_string()) {
    return std::unexpected(invalid_type_description(value, "a string"));
  }
  return value.get<std::string>();
}

// Accepts whole numbers only; a JSON number with a fraction or exponent, such as 2.0, is held as a
// float and ends at the type error.
std::expected<std::int64_t, std::string> read_i64(const Json& value) {
  // The unsigned test has to come first, because is_number_integer is also true for unsigned
  // values. Without the range check, 9223372036854775808 would turn negative in the conversion
  // instead of being refused.
  if (value.is_number_unsigned()) {
    auto unsigned_value = value.get<std::uint64_t>();
    if (unsigned_value > static_cast<std::uint64_t>(INT64_MAX)) {
      return std::unexpected(
          fmt::format("invalid value: integer `{}`, expected i64", unsigned_value));
    }
    return static_cast<std::int64_t>(unsigned_value);
  }
  if (value.is_number_integer()) {
    return value.get<std::int64_t>();
  }
  return std::unexpected(invalid_type_description(value, "i64"));
}

// Null gives an empty optional, which is a success and the same result as leaving the key out.
std::expected<std::optional<std::int64_t>, std::string> read_optional_i64(const Json& value) {
  if (value.is_null()) {
    return std::optional<std::int64_t>{};
  }
  auto number = read_i64(value);
  if (!number) {
    return std::unexpected(number.error());
  }
  return std::optional<std::int64_t>{*number};
}

// Reads value into target, or answers the reader's description of what is wrong.
template <typename T, typename Reader>
std::optional<std::string> read_into(T& target, const Json& value, Reader reader) {
  // On failure the target keeps its earlier value. The reader's result may be a plain value or an
  // optional, whichever can be assigned to the target.
  auto read = reader(value);
  if (!read) {
    return read.error();
  }
  target = std::move(*read);
  return std::nullopt;
}

// The required fields are gathered in optionals so that a missing quantity can be told from a
// quantity of 0. Unknown keys are passed over.
std::expected<InvoiceLineItemInput, std::string> line_from_object(const Json& object) {
  InvoiceLineItemInput line;
  std::optional<std::string> description;
  std::optional<std::int64_t> quantity;
  std::optional<std::int64_t> unit_price;
  for (const auto& [key, value] : object.items()) {
    std::optional<std::string> problem;
    if (key == "description") {
      problem = read_into(description, value, read_text);
    } else if (key == "quantity") {
      problem = read_into(quantity, value, read_i64);
    } else if (key == "unitPriceCents") {
      problem = read_into(unit_price, value, read_i64);
    } else if (key == "taxRateBp") {
      problem = read_into(line.tax_rate_bp, value, read_optional_i64);
    }
    // Stops at the first wrong value, before any check for missing fields: {"quantity": "2"} is
    // reported as a wrong type, not as a missing description.
    if (problem) {
      return std::unexpected(std::move(*problem));
    }
  }
  if (!description) {
    return std::unexpected(std::string("missing field `description`"));
  }
  if (!quantity) {
    return std::unexpected(std::string("missing field `quantity`"));
  }
  if (!unit_price) {
    return std::unexpected(std::string("missing field `unitPriceCents`"));
  }
  line.description = std::move(*description);
  line.quantity = *quantity;
  line.unit_price_cents = *unit_price;
  return line;
}

// The position in the array decides the field, so the order of the cases is part of the input
// format. The default case is index 3, as the caller's loop ends before kMostLineValues.
std::optional<std::string> read_line_value(InvoiceLineItemInput& line, std::size_t index,
                                           const Json& value) {
  switch (index) {
    case 0:
      return read_into(line.description, value, read_text);
    case 1:
      return read_into(line.quantity, value, read_i64);
    case 2:
      return read_into(line.unit_price_cents, value, read_i64);
    default:
      return read_into(line.tax_rate_bp, value, read_optional_i64);
  }
}

// Values are read in order, so a wrong value is reported before a missing later one.
std::expected<InvoiceLineItemInput, std::string> line_from_array(const Json& array) {
  InvoiceLineItemInput line;
  for (std::size_t i = 0; i < kMostLineValues && i < array.size(); ++i) {
    if (auto problem = read_line_value(line, i, array[i])) {
      return std::unexpected(std::move(*problem));
    }
  }
  // Reached only when the values present were all readable: ["Work", 2] is refused here with
  // length 2, while ["Work", "2"] has already failed on its second value.
  if (array.size() < kRequiredLineValues) {
    return std::unexpected(fmt::format("invalid length {}, expected {} with {} elements",
                                       array.size(), struct_expectation(kInvoiceLineItemInputType),
                                       kMostLineValues));
  }
  // Surplus values are never read, only counted, so with five elements a wrong type among the
  // first four is reported ahead of the length.
  if (array.size() > kMostLineValues) {
    return std::unexpected(
        fmt::format("invalid length {}, expected fewer elements in array", array.size()));
  }
  return line;
}

}  // namespace

std::expected<InvoiceLineItemInput, std::string> parse_invoice_line_item(const Json& value) {
  if (value.is_object()) {
    return line_from_object(value);
  }
  if (value.is_array()) {
    return line_from_array(value);
  }
  return std::unexpected(
      invalid_type_description(value, struct_expectation(kInvoiceLineItemInputType)));
}

commands::Arg<std::vector<InvoiceLineItemInput>> read_invoice_line_items(const commands::Call& call,
                                                                         std::string_view key) {
  auto value = commands::required_value(call, key);
  if (!value) {
    return std::unexpected(value.error());
  }
  // Returns an std::unexpected, which converts to this function's return type, so the list check
  // and the line check refuse in the same way.
  auto refuse = [&](std::string_view description) {
    return std::unexpected(
        commands::Failure::text(commands::invalid_value_refusal(call.name, key, description)));
  };
  if (!value->is_array()) {
    return refuse(invalid_type_description(*value, "a sequence"));
  }
  std::vector<InvoiceLineItemInput> lines;
  lines.reserve(value->size());
  // An empty array passes and gives an empty list. The first bad line ends the loop, and the lines
  // read so far are discarded with the vector.
  for (const Json& element : *value) {
    auto line = parse_invoice_line_item(element);
    if (!line) {
      return refuse(line.error());
    }
    lines.push_back(std::move(*line));
  }
  return lines;
}

Json download_started_message(std::optional<std::uint64_t> content_length) {
  Json data = Json::object();
  // An unknown length is sent as null, so the key is present in either case.
  data["contentLength"] = content_length ? Json(*content_length) : Json(nullptr);
  Json message = Json::object();
  message["event"] = "Started";
  message["data"] = std::move(data);
  return message;
}

Json download_progress_message(std::uint64_t chunk_length) {
  Json data = Json::object();
  data["chunkLength"] = chunk_length;
  Json message = Json::object();
  message["event"] = "Progress";
  message["data"] = std::move(data);
  return message;
}

Json download_finished_message() {
  // Unlike the other two download messages, this one has no "data" member.
  Json message = Json::object();
  message["event"] = "Finished";
  return message;
}

std::expected<std::vector<ConversationMessage>, std::string> read_conversation_messages(
    const Json& list) {
  if (!list.is_array()) {
    return std::unexpected(invalid_type_description(list, "a sequence"));
  }
  std::vector<ConversationMessage> messages;
  for (const Json& element : list) {
    if (!element.is_object()) {
      continue;
    }
    auto role = element.find("role");
    auto content = element.find("content");
    // Content is tested for presence only, so {"role": "user", "content": null} is kept, whereas
    // an element with no content key is skipped.
    if (role == element.end() || !role->is_string() || content == element.end()) {
      continue;
    }
    messages.push_back({role->get<std::string>(), *content});
  }
  return messages;
}

}  // namespace mirevast::records
