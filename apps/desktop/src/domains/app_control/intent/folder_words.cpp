#include "domains/app_control/intent/folder_words.hpp"

#include <array>
#include <utility>

namespace mirevast::app_control {

namespace {

using platform::UserFolder;

constexpr std::array<std::pair<std::string_view, UserFolder>, 7> kFolderWords = {{
    {"desktop", UserFolder::desktop},
    {"schreibtisch", UserFolder::desktop},
    {"dokumente", UserFolder::documents},
    {"documents", UserFolder::documents},
    {"downloads", UserFolder::downloads},
    {"bilder", UserFolder::pictures},
    {"pictures", UserFolder::pictures},
}};

}  // namespace

std::vector<FolderWord> folder_words(platform::UserFolders* folders) {
  std::vector<FolderWord> words;
  if (folders == nullptr) {
    return words;
  }
  for (const auto& [word, which] : kFolderWords) {
    if (auto path = folders->folder(which)) {
      words.push_back({word, std::move(*path)});
    }
  }
  return words;
}

}  // namespace mirevast::app_control
