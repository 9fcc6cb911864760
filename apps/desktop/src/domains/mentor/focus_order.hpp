#pragma once
// The order of the mentor's focus items: heavier first, then by the id of their subject. The ids
// come in two forms at once (a goal's integer, an invoice's id text: decimal for a local invoice,
// a UUID for a cloud one), so they are ordered through one sort key in which a decimal text
// orders as its number: invoice 9 before invoice 10, and "42" equal to the integer 42.

#include <compare>
#include <cstdint>
#include <string>
#include <variant>

namespace mirevast::mentor {

using SubjectId = std::variant<std::int64_t, std::string>;

// Number before Text; numbers by signed value, texts byte by byte as unsigned bytes (no case
// folding, no locale), a prefix before the longer text. std::variant's own order is exactly
// that: by alternative first, and std::string compares its bytes as unsigned.
using IdSortKey = std::variant<std::int64_t, std::string>;

// Number for an integer, and for a text that is an optional "+" or "-" followed by ASCII digits
// only whose value fits 64 bits (leading zeros allowed); Text of the whole text otherwise.
IdSortKey id_sort_key(const SubjectId& id);

// What a focus item's rank is decided by.
struct FocusRanking {
  std::int64_t primary_weight = 0;    // the amount at stake in cents
  std::int64_t secondary_weight = 0;  // an overdue invoice's days past its due date, else 0
  SubjectId subject_id;
};

// Larger primary weight first, then larger secondary weight, then the smaller id key; equal
// items are left to the caller's stable sort.
std::weak_ordering compare_focus_items(const FocusRanking& a, const FocusRanking& b);

}  // namespace mirevast::mentor
