#pragma once
// Propagating a failure in one line. For an expression that answers std::expected:
//
//   MIREVAST_TRY(auto rows, read_rows(db));   // on an error the function returns it, else
//                                             // `rows` takes the value
//   MIREVAST_TRY(write_rows(db, rows));       // the same for std::expected<void, E>
//
// The error is returned as it is; the function's own error type must be constructible from it
// (the command edge's Failure is, from every error type that has a to_failure). Neither
// argument may hold a comma outside parentheses.

#include <expected>
#include <type_traits>
#include <utility>

#define MIREVAST_TRY_JOIN_(a, b) a##b
#define MIREVAST_TRY_NAME_(line) MIREVAST_TRY_JOIN_(mirevast_try_, line)

#define MIREVAST_TRY_VALUE_(result, lhs, expr)         \
  auto result = (expr);                                \
  if (!result) {                                       \
    return std::unexpected(std::move(result).error()); \
  }                                                    \
  lhs = std::move(*result)

#define MIREVAST_TRY_VOID_(result, expr)               \
  if (auto result = (expr); !result) {                 \
    return std::unexpected(std::move(result).error()); \
  }                                                    \
  static_assert(true, "")

#define MIREVAST_TRY_PICK_(_1, _2, chosen, ...) chosen
#define MIREVAST_TRY(...)                                                        \
  MIREVAST_TRY_PICK_(__VA_ARGS__, MIREVAST_TRY_VALUE_, MIREVAST_TRY_VOID_, none) \
  (MIREVAST_TRY_NAME_(__LINE__), __VA_ARGS__)

namespace mirevast::base {

// The result with its error turned by `convert`: std::expected::transform_error, which the
// standard library of g++ 12 does not have yet.
template <typename T, typename E, typename Convert>
auto map_error(std::expected<T, E> result, Convert convert)
    -> std::expected<T, std::invoke_result_t<Convert, const E&>> {
  if (!result) {
    return std::unexpected(convert(result.error()));
  }
  if constexpr (std::is_void_v<T>) {
    return {};
  } else {
    return std::move(*result);
  }
}

// A result of a lower layer (the store, the account, the hosted backend) in the caller's own
// error type. Each domain makes its one `from_result` here from the conversions of its error,
// so that every domain converts alike:
//
//   inline constexpr auto from_result =
//       base::result_in<NotesError>([](auto error) { return notes_error(std::move(error)); });
template <typename Error, typename Convert>
struct ResultIn {
  Convert convert;

  template <typename T, typename E>
  std::expected<T, Error> operator()(std::expected<T, E> result) const {
    if (!result) {
      return std::unexpected(convert(std::move(result).error()));
    }
    if constexpr (std::is_void_v<T>) {
      return {};
    } else {
      return std::move(*result);
    }
  }
};

template <typename Error, typename Convert>
constexpr ResultIn<Error, Convert> result_in(Convert convert) {
  return {convert};
}

}  // namespace mirevast::base
