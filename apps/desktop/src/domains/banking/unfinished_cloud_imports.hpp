#pragma once
// Hosted statement imports that did not get all their pages. Before the later pages of a long
// statement go, its import is noted on the device, and the note goes once the last page is in;
// while they go, this run holds the import as its own. A noted import that no import of this
// run holds was cut off, by a kill or a failure, and the list of hosted imports says so until
// the statement is imported again, which sends the missing pages.

#include <expected>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "domains/banking/banking_error.hpp"
#include "domains/banking/cloud_bank_import.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::banking {

// The device's account scope of the organisation an import goes to.
std::string cloud_import_scope(const CloudAccount& account);

// One import being sent. A failure to note or forget is logged: the import goes on either way.
class UnfinishedImport {
 public:
  UnfinishedImport(runtime::AppState& state, std::string scope);
  UnfinishedImport(const UnfinishedImport&) = delete;
  UnfinishedImport& operator=(const UnfinishedImport&) = delete;
  // Lets go of the import; its note stays unless it was finished.
  ~UnfinishedImport();

  // Noted and held, before the later pages go.
  void begin_later_pages(std::string_view import_id);
  // Every page is in: the note goes.
  void finished(std::string_view import_id);

 private:
  runtime::AppState& state_;
  std::string scope_;
  std::vector<std::string> held_;
};

// The ids of the account's noted imports that no import of this run holds.
std::expected<std::set<std::string>, BankingError> cut_off_cloud_imports(runtime::AppState& state,
                                                                         std::string_view scope);

// The organisation's imports, newest first, as the front end lists them: each marked
// "incomplete" when it was cut off and "running" while this run still sends its pages.
std::expected<std::vector<Json>, BankingError> list_cloud_bank_imports(runtime::AppState& state,
                                                                       const CloudAccount& account);

}  // namespace mirevast::banking
