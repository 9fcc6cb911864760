#pragma once
// Names written as one text, one blank between each ("invoices payouts"): the commands a
// catalogue entry stands for, the domains a write changes, the arguments a question asks for.
// A row of a tool table thus holds its names where it stands, with no array of its own beside
// it; they are read one by one, in the order written.

#include <cstddef>
#include <iterator>
#include <string_view>

namespace mirevast::tools {

class NameList {
 public:
  class Iterator {
   public:
    using iterator_concept = std::forward_iterator_tag;
    using iterator_category = std::input_iterator_tag;  // its names are values, not references
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;

    constexpr Iterator() = default;
    constexpr explicit Iterator(std::string_view rest) : rest_(rest) {}

    constexpr std::string_view operator*() const { return rest_.substr(0, rest_.find(' ')); }
    constexpr Iterator& operator++() {
      const std::size_t blank = rest_.find(' ');
      rest_ =
          blank == std::string_view::npos ? rest_.substr(rest_.size()) : rest_.substr(blank + 1);
      return *this;
    }
    constexpr Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    constexpr bool operator==(const Iterator& other) const {
      return rest_.size() == other.rest_.size();
    }

   private:
    std::string_view rest_;
  };

  constexpr NameList() = default;
  // Not explicit: a row writes its names as a plain text.
  constexpr NameList(const char* names) : names_(names) {}

  constexpr Iterator begin() const { return Iterator(names_); }
  constexpr Iterator end() const { return Iterator(names_.substr(names_.size())); }
  constexpr bool empty() const { return names_.empty(); }
  constexpr std::string_view front() const { return *begin(); }

 private:
  std::string_view names_;
};

}  // namespace mirevast::tools
