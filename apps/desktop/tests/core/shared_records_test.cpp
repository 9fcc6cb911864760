/*
 * Checks how JSON is read into invoice lines and conversation messages, and the exact text of the
 * messages that report a download. A single line goes through parse_invoice_line_item;
 * read_invoice_line_items applies the same rules to a whole list argument of a call and puts the
 * argument and command before the error. Invoice lines are strict, so one bad line refuses the
 * list, while conversation messages are lenient and unfit elements are dropped. Error texts are
 * compared in full, so a changed wording fails here.
 */
#include "shared_records.hpp"

#include <gtest/gtest.h>

#include <string>

namespace mirevast::records {
namespace {

TEST(InvoiceLineItemInput, ReadsBothForms) {
  struct Case {
    const char* json;
    InvoiceLineItemInput expected;
  };
  // The array form goes by position: description, quantity, unit price, tax rate. The rate may be
  // left out or null, and both read as no value. The object form goes by key, in any order,
  // ignores unknown keys and accepts a negative price.
  const Case cases[] = {
      {R"(["Beratung", 2, 15000])", {"Beratung", 2, 15000, std::nullopt}},
      {R"(["Beratung", 2, 15000, 1900])", {"Beratung", 2, 15000, 1900}},
      {R"(["Beratung", 2, 15000, null])", {"Beratung", 2, 15000, std::nullopt}},
      {R"({"description": "Beratung", "quantity": 2, "unitPriceCents": 15000})",
       {"Beratung", 2, 15000, std::nullopt}},
      {R"({"unitPriceCents": -5, "taxRateBp": 700, "quantity": 1, "description": "x", "extra": 1})",
       {"x", 1, -5, 700}},
  };
  for (const auto& c : cases) {
    auto line = parse_invoice_line_item(Json::parse(c.json));
    ASSERT_TRUE(line) << c.json << ": " << line.error();
    EXPECT_EQ(*line, c.expected) << c.json;
  }
}

TEST(InvoiceLineItemInput, RefusesBrokenLines) {
  struct Case {
    const char* json;
    const char* error;
  };
  // Three or four elements are accepted, two or five are not. A fraction is refused and not
  // rounded. 18446744073709551615 is the largest unsigned 64-bit number and an integer, but beyond
  // the signed range, so it is reported as a wrong value and not as a wrong type.
  const Case cases[] = {
      {R"(["Beratung", 2])",
       "invalid length 2, expected struct InvoiceLineItemInput with 4 elements"},
      {R"(["a", 1, 2, 3, 4])", "invalid length 5, expected fewer elements in array"},
      {R"(["a", 1.5, 2])", "invalid type: floating point `1.5`, expected i64"},
      {R"({"description": "a", "quantity": 1.5, "unitPriceCents": 1})",
       "invalid type: floating point `1.5`, expected i64"},
      {R"({"description": "a", "quantity": 18446744073709551615, "unitPriceCents": 1})",
       "invalid value: integer `18446744073709551615`, expected i64"},
      {R"({"description": "a", "quantity": 1})", "missing field `unitPriceCents`"},
      {R"([5, 1, 2])", "invalid type: integer `5`, expected a string"},
      {R"("Beratung")", "invalid type: string \"Beratung\", expected struct InvoiceLineItemInput"},
  };
  for (const auto& c : cases) {
    auto line = parse_invoice_line_item(Json::parse(c.json));
    ASSERT_FALSE(line) << c.json;
    EXPECT_EQ(line.error(), c.error) << c.json;
  }
}

TEST(InvoiceLineItemInput, OneBadLineRefusesTheArgument) {
  commands::Call call;
  call.name = "create_invoice";
  // The first line is valid, yet nothing of the list is returned because of the 7 after it.
  call.args = Json::parse(R"({"lineItems": [["a", 1, 100], 7]})");
  auto lines = read_invoice_line_items(call, "lineItems");
  ASSERT_FALSE(lines);
  EXPECT_EQ(lines.error().value,
            "invalid args `lineItems` for command `create_invoice`: invalid type: integer `7`, "
            "expected struct InvoiceLineItemInput");

  // Both forms may stand side by side in one list.
  call.args = Json::parse(R"({"lineItems": [["a", 1, 100], {"description": "b", "quantity": 3,
                                                             "unitPriceCents": 50}]})");
  lines = read_invoice_line_items(call, "lineItems");
  ASSERT_TRUE(lines);
  EXPECT_EQ(lines->size(), 2u);
}

TEST(UpdateDownloadMessages, ExactForms) {
  // An unknown length is written as null and the key stays, whereas the finished message has no
  // data key at all.
  EXPECT_EQ(download_started_message(std::nullopt).dump(),
            R"({"event":"Started","data":{"contentLength":null}})");
  EXPECT_EQ(download_started_message(1024).dump(),
            R"({"event":"Started","data":{"contentLength":1024}})");
  EXPECT_EQ(download_progress_message(512).dump(),
            R"({"event":"Progress","data":{"chunkLength":512}})");
  EXPECT_EQ(download_finished_message().dump(), R"({"event":"Finished"})");
}

TEST(ConversationMessages, DropsElementsWithoutTextRoleOrContent) {
  auto messages = read_conversation_messages(Json::parse(R"([
    {"role": "user", "content": "Hallo"},
    {"role": 3, "content": "x"},
    {"content": "x"},
    {"role": "assistant"},
    "text",
    {"role": "assistant", "content": null},
    {"role": "tool", "content": [{"type": "text"}]}
  ])"));
  ASSERT_TRUE(messages);
  // Of the seven elements the first and the last two remain. A role of 3, a missing role, a
  // missing content and a bare string are dropped. Content that is present but null is kept, and
  // so is content that is an array.
  ASSERT_EQ(messages->size(), 3u);
  EXPECT_EQ((*messages)[0].content, "Hallo");
  EXPECT_TRUE((*messages)[1].content.is_null());
  EXPECT_EQ((*messages)[2].role, "tool");
  EXPECT_TRUE((*messages)[2].content.is_array());
  // Something other than a list is refused as a whole instead of being read as an empty
  // conversation.
  EXPECT_FALSE(read_conversation_messages(Json::object()));
}

}  // namespace
}  // namespace mirevast::records
