/*
 * Wraps a store error as a LearningError and words both kinds; the detail appears in the text of
 * the database kind only.
 */
#include "domains/learning/learning_error.hpp"

namespace mirevast::learning {

LearningError learning_error(const db::DbError& error) {
  return {LearningError::Kind::database, error.message};
}

std::string describe(const LearningError& error) {
  if (error.kind == LearningError::Kind::not_found) {
    return "no learning of this account has that id";
  }
  return "learning store failed: " + error.detail;
}

}  // namespace mirevast::learning
