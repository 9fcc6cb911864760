#pragma once
// What the user reads after text recognition ran: the caution that stands beside every
// recognised text, the note for a picture without text, and storing the note of a reading that
// ended without text, so that the document no longer says recognition is still missing.

#include <string>
#include <string_view>

#include "db/pool.hpp"

namespace mirevast::documents {

inline constexpr std::string_view kRecognitionCaution =
    "Der Text wurde per Texterkennung aus einem Bild gelesen und kann Lesefehler enthalten.";
inline constexpr std::string_view kNoTextInPicture =
    "In diesem Bild wurde kein Text gefunden. Die Datei ist gespeichert und bleibt erhalten.";

// The note becomes the document's extraction error, state and passages stay. A failure to
// store it is logged and goes no further: the note is returned all the same.
std::string store_recognition_note(db::Pool& pool, std::string_view scope,
                                   std::string_view source_id, std::string_view note);

}  // namespace mirevast::documents
