#pragma once
// The engine's bm25 worked out in the program, term by term in the engine's order, so that a
// value computed here equals bit for bit the one the index's own function gives.

#include <cstdint>
#include <span>

namespace mirevast::db {

// The rarity of a phrase that `hits` of the index's `rows` hold; raised to a minimum where it
// would be negative, as bm25 does.
double bm25_rarity(std::int64_t rows, std::int64_t hits);

// A row's value (negative: the best rows sort first) from each phrase's rarity and weighted
// frequency in the row and the row's length; a phrase of frequency 0 adds nothing.
double bm25_value(std::span<const double> rarity, std::span<const double> frequency, double length,
                  double average_length);

}  // namespace mirevast::db
