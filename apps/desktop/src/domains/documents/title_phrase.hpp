#pragma once
// How a document's title is looked for in the other documents: the file name without its
// extension, cut into lower-case words, copy and version fillers dropped, as one full-text
// phrase. Short titles ("IMG_0042") would match by chance and are not searched.

#include <optional>
#include <string>
#include <string_view>

namespace mirevast::documents {

// None when the words left hold three letters or fewer (digits do not count). The words are
// letters and digits only, so the phrase needs no escaping.
std::optional<std::string> title_search_phrase(std::string_view file_name);

}  // namespace mirevast::documents
