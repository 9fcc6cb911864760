#pragma once
// The stored conversations' tables: whose rows each holds and what the export and account deletion
// do with them (db/table_ownership.hpp); app/all_tables.cpp joins them with every other part's.

#include <array>

#include "db/table_ownership.hpp"

namespace mirevast::chat {

inline constexpr std::string_view kByConversation =
    "conversation_id IN (SELECT id FROM conversations WHERE scope = ?)";

inline constexpr std::array kConversationTables = {
    db::account_table("chat", "voice_turns", kByConversation),
    db::account_table("chat", "messages", kByConversation),
    db::account_table("chat", "conversations", db::kScopeCondition)
        .counted_unattributed("Gespräche"),
};

}  // namespace mirevast::chat
