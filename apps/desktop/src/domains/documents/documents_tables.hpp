#pragma once
// The documents domain's tables: whose rows each holds and what the export and account deletion do
// with them (db/table_ownership.hpp); app/all_tables.cpp joins them with every other part's.

#include <array>

#include "db/table_ownership.hpp"

namespace mirevast::documents {

inline constexpr std::string_view kBySource =
    "source_id IN (SELECT id FROM sources WHERE account_scope = ?)";

inline constexpr std::array kDocumentsTables = {
    db::account_table("documents", "source_passages", kBySource).deleted_with_originals(),
    db::account_table("documents", "source_origins", kBySource).deleted_with_originals(),
    db::account_table("documents", "sources", db::kAccountScopeCondition)
        .deleted_with_originals()
        .counted_unattributed("Dokumente"),
    db::device_table("documents", "pending_source_deletions",
                     "note that a deleted document's original is still to be removed; carries a "
                     "path, no content"),
    db::device_table("documents", "source_search",
                     "derived full-text index over source_passages, maintained by triggers")
        .with_shadow_tables(),
    db::device_table("documents", "source_search_words",
                     "derived counts of the index's words per account, kept by the writers of "
                     "passages; an account's counts go with its passages"),
    db::device_table(
        "documents", "source_search_words_due",
        "index rows the writers of passages have still to count; counted with the next write"),
    db::device_table("documents", "source_search_forms",
                     "derived stems of the index's words, kept with their counts; holds words, no "
                     "account"),
    db::device_table("documents", "source_search_form_parts",
                     "derived trigram index of the index's words without diacritics, kept by "
                     "triggers; holds words, no account")
        .with_shadow_tables(),
};

}  // namespace mirevast::documents
