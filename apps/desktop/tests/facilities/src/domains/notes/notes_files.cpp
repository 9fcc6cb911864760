/*
 * Resolves the folder's path, then compares its text with home's.
 */
#include "domains/notes/notes_files.hpp"

bool lies_in(const fs::path& folder, const fs::path& home) {
  return fs::weakly_canonical(folder).string().starts_with(home.string());
}
