/*
 * Adds four functions to a SQLite connection through C callbacks that report their result or error
 * on the call's context. The two matching functions answer null for a null argument, as SQL
 * operators do, and otherwise 1 or 0. The regular-expression match also keeps its compiled pattern
 * between calls, which ties the pattern's lifetime to SQLite.
 */
#include "support/hosted/sql_functions.hpp"

// Has to come before the include: it makes the unsuffixed pcre2 names mean the 8-bit library,
// which reads UTF-8.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>
#include <string>
#include <string_view>

#include "base/unicode_case.hpp"
#include "support/hosted/random_text.hpp"

namespace mirevast::testing::hosted {

namespace {

// The text is asked for before the length because that call may convert the value, and the bytes
// must count the converted form. Braces evaluate left to right, which keeps this order.
std::string_view text_argument(sqlite3_value* value) {
  return {reinterpret_cast<const char*>(sqlite3_value_text(value)),
          static_cast<std::size_t>(sqlite3_value_bytes(value))};
}

bool any_null(int argc, sqlite3_value** argv) {
  for (int i = 0; i < argc; ++i) {
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
      return true;
    }
  }
  return false;
}

void ilike(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (any_null(argc, argv)) {
    sqlite3_result_null(context);
    return;
  }
  const std::string value = base::to_lower(text_argument(argv[0]));
  const std::string pattern = base::to_lower(text_argument(argv[1]));
  // sqlite3_strlike takes the pattern first and returns 0 for a match. It folds ASCII letters
  // only, so both sides are lower-cased beforehand; a backslash makes a following % or _ literal.
  sqlite3_result_int(context, sqlite3_strlike(pattern.c_str(), value.c_str(), '\\') == 0);
}

void free_pattern(void* code) {
  pcre2_code_free(static_cast<pcre2_code*>(code));
}

// A pattern that does not compile fails the statement with the compiler's reason.
pcre2_code* compile_pattern(sqlite3_context* context, std::string_view pattern) {
  int error = 0;
  PCRE2_SIZE offset = 0;
  // UTF and UCP make case folding and classes such as \w follow Unicode.
  pcre2_code* code =
      pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                    PCRE2_UTF | PCRE2_UCP | PCRE2_CASELESS, &error, &offset, nullptr);
  if (code == nullptr) {
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(error, message, sizeof message);
    const std::string text =
        "invalid regular expression: " + std::string(reinterpret_cast<const char*>(message));
    sqlite3_result_error(context, text.c_str(), -1);
  }
  return code;
}

bool finds(const pcre2_code* code, std::string_view value) {
  const std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> match(
      pcre2_match_data_create_from_pattern(code, nullptr), &pcre2_match_data_free);
  // Finds the pattern anywhere in the value, so "b" matches "abc". No match and a matching error
  // are both negative and both count as not found.
  return pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(value.data()), value.size(), 0, 0,
                     match.get(), nullptr) >= 0;
}

void imatch(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (any_null(argc, argv)) {
    sqlite3_result_null(context);
    return;
  }
  // The compiled pattern stays with the statement, so a filter compiles once per request.
  auto* code = static_cast<pcre2_code*>(sqlite3_get_auxdata(context, 1));
  const bool fresh = code == nullptr;
  if (fresh) {
    code = compile_pattern(context, text_argument(argv[1]));
    if (code == nullptr) {
      return;
    }
  }
  sqlite3_result_int(context, finds(code, text_argument(argv[0])));
  // Handed over only after the match, since SQLite may free auxiliary data at once, even inside
  // this call. A pattern that came from the cache is not set again, as that would free it.
  if (fresh) {
    sqlite3_set_auxdata(context, 1, code, free_pattern);
  }
}

void uuid(sqlite3_context* context, int, sqlite3_value**) {
  const std::string text = random_uuid();
  // SQLITE_TRANSIENT makes SQLite copy the text, which dies with this call.
  sqlite3_result_text(context, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void refuse_row(sqlite3_context* context, int, sqlite3_value** argv) {
  const std::string text =
      "new row violates row-level security policy (USING expression) for table \"" +
      std::string(text_argument(argv[0])) + "\"";
  sqlite3_result_error(context, text.c_str(), -1);
  // Must follow sqlite3_result_error, which resets the code to SQLITE_ERROR.
  sqlite3_result_error_code(context, SQLITE_AUTH);
}

}  // namespace

void register_sql_functions(sqlite3* db) {
  // The deterministic flag promises equal results for equal arguments. The uuid function must not
  // carry it, because each call has to give a new value.
  constexpr int kPure = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
  sqlite3_create_function(db, "hosted_ilike", 2, kPure, nullptr, ilike, nullptr, nullptr);
  sqlite3_create_function(db, "hosted_imatch", 2, kPure, nullptr, imatch, nullptr, nullptr);
  sqlite3_create_function(db, "gen_random_uuid", 0, SQLITE_UTF8, nullptr, uuid, nullptr, nullptr);
  sqlite3_create_function(db, "hosted_refuse_row", 1, SQLITE_UTF8, nullptr, refuse_row, nullptr,
                          nullptr);
}

}  // namespace mirevast::testing::hosted
