/*
 * Carries a value over unchanged and maps an error through notes_error.
 */
#pragma once

template <typename T, typename E>
std::expected<T, NotesError> from_result(std::expected<T, E> result) {
  return result ? std::expected<T, NotesError>(*result) : notes_error(result.error());
}
