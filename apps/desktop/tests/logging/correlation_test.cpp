// Correlation flows: the kinds' texts, fresh random ids in their written form, and the span
// that carries both.

#include "logging/correlation.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace mirevast::logging {
namespace {

TEST(Correlation, EachFlowKindHasItsText) {
  const std::vector<std::pair<CorrelationFlow, std::string_view>> kinds = {
      {CorrelationFlow::chat_turn, "chat_turn"},
      {CorrelationFlow::provider_call, "provider_call"},
      {CorrelationFlow::tool_execution, "tool_execution"},
      {CorrelationFlow::app_control, "app_control"},
      {CorrelationFlow::banking_import, "banking_import"},
      {CorrelationFlow::invoice_operation, "invoice_operation"},
      {CorrelationFlow::admin_action, "admin_action"},
      {CorrelationFlow::calendar_sync, "calendar_sync"},
      {CorrelationFlow::trading_analysis, "trading_analysis"},
      {CorrelationFlow::speech_output, "speech_output"},
  };
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    EXPECT_EQ(static_cast<std::size_t>(kinds[i].first), i);
    EXPECT_EQ(correlation_flow_text(kinds[i].first), kinds[i].second);
  }
}

TEST(Correlation, IdIsWrittenAsItsBytesInOrder) {
  EXPECT_EQ(CorrelationId({0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef}).to_string(),
            "0123456789abcdef");
  EXPECT_EQ(CorrelationId({0xff, 0, 0, 0, 0, 0, 0, 0x0a}).to_string(), "ff0000000000000a");
}

TEST(Correlation, FreshIdsDifferAndAreSixteenHexDigits) {
  const std::regex form("[0-9a-f]{16}");
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    const std::string text = CorrelationId::generate().to_string();
    EXPECT_TRUE(std::regex_match(text, form)) << text;
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 1000u);
}

TEST(Correlation, FlowSpanShowsTheKindAndTheSameId) {
  const auto [id, span] = start_correlation_flow(CorrelationFlow::banking_import);
  EXPECT_EQ(span.text(), "flow{flow=banking_import correlation_id=" + id.to_string() + "}");
  const auto other = start_correlation_flow(CorrelationFlow::banking_import);
  EXPECT_NE(other.id, id);
}

}  // namespace
}  // namespace mirevast::logging
