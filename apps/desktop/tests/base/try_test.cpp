// A domain's from_result as base::result_in makes it: the value passes, the error is converted.

#include "base/try.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace mirevast::base {
namespace {

struct LowError {
  int code = 0;
};

struct DomainError {
  std::string text;
  bool operator==(const DomainError&) const = default;
};

DomainError domain_error(LowError error) {
  return {"low " + std::to_string(error.code)};
}

constexpr auto from_result =
    result_in<DomainError>([](auto error) { return domain_error(std::move(error)); });

TEST(ResultIn, PassesTheValueAndConvertsTheError) {
  const std::expected<int, DomainError> value = from_result(std::expected<int, LowError>(4));
  EXPECT_EQ(value, 4);
  const std::expected<int, DomainError> failed =
      from_result(std::expected<int, LowError>(std::unexpect, LowError{2}));
  EXPECT_EQ(failed, std::unexpected(DomainError{"low 2"}));

  EXPECT_TRUE(from_result(std::expected<void, LowError>()).has_value());
  EXPECT_EQ(from_result(std::expected<void, LowError>(std::unexpect, LowError{3})).error().text,
            "low 3");
  // A value that can only be moved is moved through.
  auto owned = from_result(std::expected<std::unique_ptr<int>, LowError>(std::make_unique<int>(5)));
  EXPECT_EQ(**owned, 5);
}

}  // namespace
}  // namespace mirevast::base
