/*
 * Scores a row as the negated sum of its phrases' bm25 terms, each weighted by a rarity worked out
 * beforehand.
 */
#include "db/bm25.hpp"

#include <cmath>

namespace mirevast::db {

namespace {

// The engine's bm25 constants.
constexpr double kK1 = 1.2;
constexpr double kB = 0.75;

}  // namespace

double bm25_rarity(std::int64_t rows, std::int64_t hits) {
  const double idf = std::log((rows - hits + 0.5) / (hits + 0.5));
  // A phrase in half the rows or more gets the minimum: 5 of 10 gives log(5.5 / 5.5) = 0, so 1e-6.
  return idf <= 0.0 ? 1e-6 : idf;
}

double bm25_value(std::span<const double> rarity, std::span<const double> frequency, double length,
                  double average_length) {
  double score = 0.0;
  for (std::size_t i = 0; i < frequency.size(); ++i) {
    if (frequency[i] == 0.0) {
      continue;
    }
    score += rarity[i] * ((frequency[i] * (kK1 + 1.0)) /
                          (frequency[i] + kK1 * (1 - kB + kB * length / average_length)));
  }
  return -1.0 * score;
}

}  // namespace mirevast::db
