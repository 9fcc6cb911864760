/*
 * Reads and writes the local leads, outreach templates and outreach messages in SQLite, with the
 * account's scope as a condition or a stored value in each statement. Lead lists share one path: a
 * LeadFilter carries the narrowing SQL with its values, a builder puts that SQL into a full
 * statement, and account_leads binds both in the same numbering. Whole lists are then sorted in
 * memory, while pages are ordered and cut by SQLite. Most other functions prepare one statement,
 * bind it and either run it or read records from it. Failures come back as DbError values.
 */
#include "domains/networking/networking_store.hpp"

#include <algorithm>
#include <array>

#include "base/try.hpp"
#include "base/utf8.hpp"
#include "db/immediate_transaction.hpp"
#include "db/json_rows.hpp"
#include "db/list_window_sql.hpp"
#include "db/row_reader.hpp"
#include "db/statement.hpp"
#include "db/table_ownership.hpp"
#include "db/trigram_phrase.hpp"
#include "db/typed_columns.hpp"

namespace mirevast::networking {

namespace {

// Best score first, then the newest, then the lowest id, which makes the order total, so pages
// neither repeat nor lose a lead between equals. listed_leads_text rebuilds this order in code, so
// the two change together.
constexpr std::string_view kLeadOrder = " ORDER BY ai_score DESC, created_at DESC, id ASC";

// The members of lead_json in its order.
constexpr std::array<db::JsonMember, 11> kLeadMembers = {{
    {"id", "id", db::Stored::integer},
    {"organizationId", "organization_id", db::Stored::integer},
    {"platform", "platform", db::Stored::text},
    {"platformUserId", "platform_user_id", db::Stored::text},
    {"displayName", "display_name", db::Stored::text},
    {"status", "status", db::Stored::text},
    {"aiScore", "ai_score", db::Stored::integer},
    {"sourceContentId", "source_content_id", db::Stored::optional_text},
    {"firstContactAt", "first_contact_at", db::Stored::optional_text},
    {"lastContactAt", "last_contact_at", db::Stored::optional_text},
    {"createdAt", "created_at", db::Stored::text},
}};

const db::RowObjects& lead_objects() {
  // One object supplies both the column list of the SELECT and the writer of its rows, so a
  // column's position in a row is its member's position in kLeadMembers.
  static const db::RowObjects objects(kLeadMembers);
  return objects;
}

// Positions in kLeadMembers counted from 0: id is 0, status 5, ai_score 6 and created_at 10.
// Inserting or moving a member before either one means changing these numbers, as nothing checks
// them against the array.
constexpr int kScoreColumn = 6;
constexpr int kCreatedColumn = 10;

// LIKE's wildcards and its escape character stand for themselves.
std::string like_pattern(std::string_view query) {
  // The query may stand anywhere in the text, hence a free % at both ends. The query 50%_a becomes
  // %50\%\_a%, and an empty query becomes %%, which matches any text.
  std::string pattern = "%";
  for (const char c : query) {
    // Going byte by byte is right for UTF-8 too, because these three ASCII bytes do not occur
    // inside a multi-byte character. The backslash must be escaped as well, or one in the query
    // would swallow the character after it.
    if (c == '\\' || c == '%' || c == '_') {
      pattern += '\\';
    }
    pattern += c;
  }
  pattern += '%';
  return pattern;
}

// The account's leads, of one status or holding the query.
constexpr std::string_view kOfAccount = " WHERE organization_id = ? AND scope = ?";
// The number is written out because later conditions refer to their values by number. The two
// plain markers of kOfAccount take 1 and 2, so a filter's first value is 3.
constexpr std::string_view kOfStatus = " AND status = ?3";
// One bound pattern serves all four columns. The outer parentheses are needed because AND binds
// tighter than OR: without them a match on platform_user_id, platform or status would return leads
// of other accounts.
constexpr std::string_view kHoldingQuery =
    " AND (display_name LIKE ?3 ESCAPE '\\' OR platform_user_id LIKE ?3 ESCAPE '\\' OR "
    "platform LIKE ?3 ESCAPE '\\' OR status LIKE ?3 ESCAPE '\\')";
// The leads the search index finds for the phrase, which the query's LIKE then decides on
// (migration 82).
constexpr std::string_view kIndexHits =
    " AND id IN (SELECT rowid FROM lead_search WHERE lead_search MATCH ?4)";

// What narrows the account's leads: its SQL after the account's, the values of its parameters
// from ?3 on, and whether the leads come from the search index's hits, which no index of the
// table may then be preferred to.
struct LeadFilter {
  std::string sql;
  // The position decides the parameter: the first value is bound to ?3, the second to ?4.
  std::vector<std::string> values;
  bool by_hits = false;
};

LeadFilter of_status(std::optional<std::string_view> status) {
  if (!status) {
    // An empty filter adds no SQL and no values, which leaves all of the account's leads.
    return {};
  }
  return {std::string(kOfStatus), {std::string(*status)}};
}

LeadFilter holding(std::string_view query) {
  // A trigram index finds nothing for a text shorter than its least length, so a short query is
  // answered by LIKE alone over the account's leads. The length is taken by utf8_length and not by
  // size(), as a single accented letter already fills two bytes or more.
  if (base::utf8_length(query) < db::kLeastTrigramText) {
    return {std::string(kHoldingQuery), {like_pattern(query)}};
  }
  // The index's condition stands first in the SQL but uses ?4, so the values keep the order
  // pattern, then phrase. LIKE stays in place behind the index and has the last word on each hit.
  return {std::string(kIndexHits) + std::string(kHoldingQuery),
          {like_pattern(query), db::trigram_phrase(query)},
          true};
}

std::string_view leads_table(const LeadFilter& filter) {
  // NOT INDEXED bars SQLite from the table's indexes but not from a look-up by integer primary
  // key, so the hits' ids can still lead the read.
  return filter.by_hits ? " FROM leads NOT INDEXED" : " FROM leads";
}

// Prepares a lead statement and binds everything its filter brings. The SQL has to start its
// conditions with kOfAccount and be built from this same filter, or the values land on the wrong
// parameters. A page's window is bound by the caller afterwards.
std::expected<db::Statement, db::DbError> account_leads(sqlite3* db, std::string_view sql,
                                                        std::int64_t organization_id,
                                                        std::string_view scope,
                                                        const LeadFilter& filter) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, sql));
  stmt.bind_int64(1, organization_id).bind_text(2, scope);
  // A status takes 3; an indexed search takes 3 for the pattern and 4 for the phrase; an empty
  // filter binds nothing here.
  int index = 3;
  for (const std::string& value : filter.values) {
    stmt.bind_text(index++, value);
  }
  return stmt;
}

// A lead written as its JSON object at [begin, begin + size) of the text of all, beside what the
// lists order it by; its creation time is at [created, created + created_size) of another.
struct WrittenLead {
  std::int64_t ai_score = 0;
  // Offsets are kept instead of views because both texts still grow while rows are read, and a
  // growing string may move its bytes.
  std::size_t created = 0;
  std::size_t created_size = 0;
  std::size_t begin = 0;
  std::size_t size = 0;
};

// The rows of a statement that selects the members of kLeadMembers in the table's order, written
// as one JSON array in the lists' order. They are sorted here, not by the statement: SQLite's
// sorter carries every whole row through a temporary b-tree and costs more than the reads,
// where sorting their keys takes a few milliseconds for 50,000 leads. The rows come by id, so a
// stable sort on score and creation time (compared bytewise, as SQLite compares text) leaves
// the lowest id first among equals.
std::expected<std::string, db::DbError> listed_leads_text(db::Statement& stmt) {
  // Holds the objects end to end in the order read, with no commas or brackets; those are added
  // once the final order is known.
  std::string objects;
  std::string created;
  std::vector<WrittenLead> leads;
  for (;;) {
    MIREVAST_TRY(const bool row, stmt.step());
    if (!row) {
      break;
    }
    // Taken before the append, so it marks where this object starts. If the first object has 200
    // bytes it lies at 0 with size 200, and the second begins at 200.
    const std::size_t begin = objects.size();
    MIREVAST_TRY(lead_objects().append(objects, stmt));
    const std::size_t created_at = created.size();
    // SQLite owns the column's text and may discard it at the next step, so the bytes are copied.
    // Keeping all the times in one string avoids a separate string for each lead.
    created.append(
        reinterpret_cast<const char*>(sqlite3_column_text(stmt.handle(), kCreatedColumn)),
        static_cast<std::size_t>(sqlite3_column_bytes(stmt.handle(), kCreatedColumn)));
    leads.push_back({stmt.column_int64(kScoreColumn), created_at, created.size() - created_at,
                     begin, objects.size() - begin});
  }
  // Taken only after the last append; a view made earlier could point at bytes the string has
  // since left.
  const std::string_view times = created;
  // Greater comes first in both comparisons. Three leads read with scores 80, 90, 80 and times b,
  // a, c come out as the second, the third, the first. Equal score and time compare as neither
  // before the other, and the stable sort then keeps the order they were read in.
  std::ranges::stable_sort(leads, [times](const WrittenLead& a, const WrittenLead& b) {
    if (a.ai_score != b.ai_score) {
      return a.ai_score > b.ai_score;
    }
    return times.substr(a.created, a.created_size) > times.substr(b.created, b.created_size);
  });
  std::string text;
  // Room for the objects, one comma for each lead and the two brackets. That is one byte more than
  // needed for a filled list and exact for an empty one, which gives [].
  text.reserve(objects.size() + leads.size() + 2);
  text += '[';
  for (const WrittenLead& lead : leads) {
    // Anything beyond the opening bracket means an object is already written, so the comma
    // precedes every lead but the first.
    if (text.size() > 1) {
      text += ',';
    }
    text.append(objects, lead.begin, lead.size);
  }
  text += ']';
  return text;
}

// The statement that lists the leads as JSON: it passes over the table in its own order, which
// costs less than a look-up by index for each of the account's rows; the hits of the search
// index come by id as well.
std::string listed_leads_sql(const LeadFilter& filter) {
  // The order by id is asked for only with hits, since their order is otherwise not given by a
  // pass over the table. listed_leads_text relies on rising ids to settle ties; without the
  // clause, equal leads could come out in another order than in the pages.
  return "SELECT " + lead_objects().columns() + " FROM leads NOT INDEXED" +
         std::string(kOfAccount) + filter.sql + (filter.by_hits ? " ORDER BY id" : "");
}

// The account's leads that pass the filter, in the lists' order and cut to the window, whose
// parameters follow the filter's; an index of that order serves it (migration 77), unless the
// leads are the search index's hits, which are fewer.
std::string paged_leads_sql(const LeadFilter& filter) {
  // The pieces must follow in this order: conditions, then ORDER BY, then the window, which is
  // SQL's own order and also puts the window's parameters after the filter's.
  return "SELECT " + lead_objects().columns() + std::string(leads_table(filter)) +
         std::string(kOfAccount) + filter.sql + std::string(kLeadOrder) +
         std::string(db::kWindowClause);
}

std::string counted_leads_sql(const LeadFilter& filter) {
  // Uses the same table clause and conditions as the page but no window, so it counts all the
  // leads that pass the filter and not just those on the page.
  return "SELECT count(*)" + std::string(leads_table(filter)) + std::string(kOfAccount) +
         filter.sql;
}

// A page of the account's leads that pass the filter and their count, from one read of the
// database.
std::expected<base::ListPageText, db::DbError> leads_page(sqlite3* db, const LeadFilter& filter,
                                                          std::string_view scope,
                                                          const base::ListWindow& window) {
  base::ListPageText page;
  // The list and the count are two statements. Inside one read transaction they see the same
  // snapshot, so a lead added by another connection between them cannot make the total disagree
  // with the page.
  MIREVAST_TRY(db::in_read_transaction(db, [&]() -> std::expected<void, db::DbError> {
    MIREVAST_TRY(auto listed, account_leads(db, paged_leads_sql(filter), db::kDefaultOrganizationId,
                                            scope, filter));
    // The window begins after the filter's last value: at 3 without a filter, at 4 with a status
    // or a short query, at 5 with an indexed search.
    db::bind_window(listed, 3 + static_cast<int>(filter.values.size()), window);
    MIREVAST_TRY(page.items, lead_objects().array_of(listed));
    MIREVAST_TRY(auto counted, account_leads(db, counted_leads_sql(filter),
                                             db::kDefaultOrganizationId, scope, filter));
    MIREVAST_TRY(page.total, db::counted_rows(counted));
    return {};
  }));
  return page;
}

// The account's templates, narrowed and ordered by the constant SQL that follows its scope.
std::expected<db::Statement, db::DbError> account_templates_statement(sqlite3* db,
                                                                      std::string_view scope,
                                                                      std::string_view rest) {
  std::string sql = "SELECT * FROM outreach_templates WHERE organization_id = ? AND scope = ?";
  // This text becomes part of the statement itself, so it may hold only constant SQL; a value from
  // outside belongs in a bound parameter.
  sql += rest;
  MIREVAST_TRY(auto stmt, db::account_statement(db, sql, scope));
  return stmt;
}

std::expected<std::optional<OutreachTemplateRecord>, db::DbError> find_default_template(
    sqlite3* db, std::string_view scope) {
  // Without a row flagged 1 the answer is an empty optional and not an error, which is what lets
  // get_or_create_default_template go on to its next step.
  MIREVAST_TRY(auto stmt, account_templates_statement(db, scope, " AND is_default = 1"));
  return db::read_typed_row(stmt, read_outreach_template_row);
}

std::expected<std::optional<OutreachTemplateRecord>, db::DbError> find_oldest_template(
    sqlite3* db, std::string_view scope) {
  // Templates created in the same second are told apart by the lower id, so repeated calls choose
  // the same one.
  MIREVAST_TRY(auto stmt,
               account_templates_statement(db, scope, " ORDER BY created_at ASC, id ASC LIMIT 1"));
  return db::read_typed_row(stmt, read_outreach_template_row);
}

std::expected<OutreachTemplateRecord, db::DbError> promote_template(sqlite3* db, std::int64_t id,
                                                                    std::string_view scope) {
  MIREVAST_TRY(auto stmt,
               db::account_row_statement(
                   db, "UPDATE outreach_templates SET is_default = 1 WHERE id = ? AND scope = ?",
                   id, scope));
  // An update that matches no row is no error to SQLite. If the template is gone, it is the read
  // that follows which reports it.
  MIREVAST_TRY(stmt.run());
  return get_outreach_template(db, id, scope);
}

// Stores the template with the default flag already set, so there is no moment in which it exists
// without it. The insert leaves both times to the table, and the row is therefore read back by its
// new id to return a complete record.
std::expected<OutreachTemplateRecord, db::DbError> insert_default_template(sqlite3* db,
                                                                           std::string_view scope,
                                                                           std::string_view name,
                                                                           std::string_view body) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(db,
                                      "INSERT INTO outreach_templates (organization_id, name, "
                                      "body, is_default, scope) VALUES (?, ?, ?, 1, ?) "
                                      "RETURNING id"));
  stmt.bind_int64(1, db::kDefaultOrganizationId).bind_text(2, name).bind_text(3, body);
  stmt.bind_text(4, scope);
  MIREVAST_TRY(const std::int64_t id, db::returned_id(stmt));
  return get_outreach_template(db, id, scope);
}

// Gives the whole UPDATE for a step. All three take the id first and the scope second, so
// move_outreach_message can bind them alike. Approving and marking as sent also stamp their own
// time, in UTC as datetime('now') gives it; skipping changes the status alone.
std::string_view message_step_sql(MessageStep step) {
  switch (step) {
    case MessageStep::approve:
      return "UPDATE outreach_messages SET status = 'approved', approved_at = datetime('now') "
             "WHERE id = ? AND scope = ?";
    case MessageStep::mark_sent:
      return "UPDATE outreach_messages SET status = 'sent_manually', marked_sent_at = "
             "datetime('now') WHERE id = ? AND scope = ?";
    case MessageStep::skip:
      // Leaves the switch for the return at the end, so every path through the function yields a
      // statement.
      break;
  }
  return "UPDATE outreach_messages SET status = 'skipped' WHERE id = ? AND scope = ?";
}

}  // namespace

std::expected<std::vector<LeadRecord>, db::DbError> load_leads(
    sqlite3* db, std::int64_t organization_id, std::string_view scope,
    std::optional<std::string_view> status) {
  // Whether the status condition is in the SQL is decided here, and its value comes from of_status
  // below. Both look at the same optional, so parameter 3 exists exactly when there is a value for
  // it.
  const std::string sql = "SELECT * FROM leads" + std::string(kOfAccount) +
                          std::string(status ? kOfStatus : "") + std::string(kLeadOrder);
  MIREVAST_TRY(auto stmt, account_leads(db, sql, organization_id, scope, of_status(status)));
  return db::read_typed_rows(stmt, read_lead_row);
}

std::expected<std::string, db::DbError> leads_json_text(sqlite3* db, std::int64_t organization_id,
                                                        std::string_view scope,
                                                        std::optional<std::string_view> status) {
  // Made once and used for both the SQL and the binding, which keeps the parameters and their
  // values in step.
  const LeadFilter filter = of_status(status);
  MIREVAST_TRY(auto stmt,
               account_leads(db, listed_leads_sql(filter), organization_id, scope, filter));
  return listed_leads_text(stmt);
}

std::expected<base::ListPageText, db::DbError> leads_page_text(
    sqlite3* db, std::string_view scope, std::optional<std::string_view> status,
    const base::ListWindow& window) {
  return leads_page(db, of_status(status), scope, window);
}

std::expected<base::ListPageText, db::DbError> matching_leads_page_text(
    sqlite3* db, std::string_view scope, std::string_view query, const base::ListWindow& window) {
  return leads_page(db, holding(query), scope, window);
}

std::expected<LeadRecord, db::DbError> get_lead(sqlite3* db, std::int64_t id,
                                                std::string_view scope) {
  // The lead is looked for by id and scope together, so the id of another account's lead finds no
  // row, just as an unknown id does.
  MIREVAST_TRY(auto stmt, db::account_row_statement(
                              db, "SELECT * FROM leads WHERE id = ? AND scope = ?", id, scope));
  return db::read_one_typed_row(stmt, read_lead_row);
}

std::expected<std::optional<LeadRecord>, db::DbError> find_lead(sqlite3* db, std::string_view scope,
                                                                std::string_view platform,
                                                                std::string_view platform_user_id) {
  // The two texts are bound in the order given, platform as the third parameter and
  // platform_user_id as the fourth. Having no such lead is an ordinary answer here: an empty
  // optional.
  MIREVAST_TRY(auto stmt, db::account_statement(db,
                                                "SELECT * FROM leads WHERE organization_id = ? "
                                                "AND scope = ? AND platform = ? AND "
                                                "platform_user_id = ?",
                                                scope, {platform, platform_user_id}));
  return db::read_typed_row(stmt, read_lead_row);
}

std::expected<std::int64_t, db::DbError> insert_lead(sqlite3* db, std::string_view scope,
                                                     const NewLead& lead) {
  // Status, score and creation time are not named, so a new lead starts with the table's defaults
  // for them.
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db,
                                                 "INSERT INTO leads (organization_id, platform, "
                                                 "platform_user_id, display_name, "
                                                 "source_content_id, scope) VALUES (?, ?, ?, ?, "
                                                 "?, ?) RETURNING id"));
  stmt.bind_int64(1, db::kDefaultOrganizationId)
      .bind_text(2, lead.platform)
      .bind_text(3, lead.platform_user_id)
      .bind_text(4, lead.display_name)
      .bind_optional_text(5, lead.source_content_id)
      .bind_text(6, scope);
  return db::returned_id(stmt);
}

std::expected<std::string, db::DbError> matching_leads_json_text(sqlite3* db,
                                                                 std::string_view scope,
                                                                 std::string_view query) {
  const LeadFilter filter = holding(query);
  // Runs on the default organization, where leads_json_text takes one from its caller; the filter
  // is the only other difference between the two.
  MIREVAST_TRY(auto stmt, account_leads(db, listed_leads_sql(filter), db::kDefaultOrganizationId,
                                        scope, filter));
  return listed_leads_text(stmt);
}

// The updates bind the lead's id and scope first and their values after.
std::expected<void, db::DbError> set_lead_score(sqlite3* db, std::int64_t id,
                                                std::string_view scope, std::int64_t score) {
  // The written numbers are needed because the new value stands before the id in the SQL. With
  // plain markers the score would be parameter 1 and would receive the id.
  MIREVAST_TRY(auto stmt,
               db::account_row_statement(
                   db, "UPDATE leads SET ai_score = ?3 WHERE id = ?1 AND scope = ?2", id, scope));
  stmt.bind_int64(3, score);
  return db::change_found_row(db, stmt);
}

std::expected<void, db::DbError> set_lead_status(sqlite3* db, std::int64_t id,
                                                 std::string_view scope, std::string_view status) {
  MIREVAST_TRY(auto stmt,
               db::account_row_statement(
                   db, "UPDATE leads SET status = ?3 WHERE id = ?1 AND scope = ?2", id, scope));
  stmt.bind_text(3, status);
  return db::change_found_row(db, stmt);
}

std::expected<void, db::DbError> set_lead_identity(sqlite3* db, std::int64_t id,
                                                   std::string_view scope,
                                                   std::string_view platform,
                                                   std::string_view platform_user_id,
                                                   std::string_view display_name) {
  // All three fields are replaced in one statement, so no reader sees the new platform beside the
  // old user id.
  MIREVAST_TRY(auto stmt,
               db::account_row_statement(db,
                                         "UPDATE leads SET platform = ?3, platform_user_id = ?4, "
                                         "display_name = ?5 WHERE id = ?1 AND scope = ?2",
                                         id, scope));
  stmt.bind_text(3, platform).bind_text(4, platform_user_id).bind_text(5, display_name);
  return db::change_found_row(db, stmt);
}

std::expected<void, db::DbError> delete_lead_row(sqlite3* db, std::int64_t id,
                                                 std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::account_row_statement(
                              db, "DELETE FROM leads WHERE id = ? AND scope = ?", id, scope));
  return db::change_found_row(db, stmt);
}

std::expected<void, db::DbError> record_lead_contact(sqlite3* db, std::int64_t lead_id,
                                                     std::string_view scope,
                                                     std::int64_t contacted_score) {
  // SQLite evaluates every right-hand side against the row as it was, so both CASEs still see the
  // old status. A 'new' lead with score 10 and contacted_score 40 becomes 'contacted' with score
  // 40, and both times are the same. On a second call only last_contact_at moves: the first
  // contact is kept by COALESCE, and the score and status stay because the lead is no longer
  // 'new'.
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(
                   db,
                   "UPDATE leads SET first_contact_at = COALESCE(first_contact_at, "
                   "datetime('now')), last_contact_at = datetime('now'), ai_score = CASE "
                   "WHEN status = 'new' THEN ? ELSE ai_score END, status = CASE WHEN status "
                   "= 'new' THEN 'contacted' ELSE status END WHERE id = ? AND scope = ?"));
  // Plain markers are numbered as they appear in the text: the score in the CASE comes first, then
  // the id and scope of the WHERE.
  stmt.bind_int64(1, contacted_score).bind_int64(2, lead_id).bind_text(3, scope);
  return stmt.run();
}

std::expected<OutreachTemplateRecord, db::DbError> get_outreach_template(sqlite3* db,
                                                                         std::int64_t id,
                                                                         std::string_view scope) {
  MIREVAST_TRY(auto stmt,
               db::account_row_statement(
                   db, "SELECT * FROM outreach_templates WHERE id = ? AND scope = ?", id, scope));
  return db::read_one_typed_row(stmt, read_outreach_template_row);
}

std::expected<std::vector<OutreachTemplateRecord>, db::DbError> account_templates(
    sqlite3* db, std::string_view scope) {
  // The same order as in find_oldest_template, so the first entry here is the one that would be
  // promoted when no default is set.
  MIREVAST_TRY(auto stmt,
               account_templates_statement(db, scope, " ORDER BY created_at ASC, id ASC"));
  return db::read_typed_rows(stmt, read_outreach_template_row);
}

std::expected<std::int64_t, db::DbError> insert_outreach_template(sqlite3* db,
                                                                  std::string_view scope,
                                                                  std::string_view name,
                                                                  std::string_view body) {
  // The default flag is not named and is left to the table, unlike in insert_default_template.
  // Only the id comes back; a caller who wants the record reads it with get_outreach_template.
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db,
                                                 "INSERT INTO outreach_templates "
                                                 "(organization_id, name, body, scope) VALUES "
                                                 "(?, ?, ?, ?) RETURNING id"));
  stmt.bind_int64(1, db::kDefaultOrganizationId).bind_text(2, name).bind_text(3, body);
  stmt.bind_text(4, scope);
  return db::returned_id(stmt);
}

std::expected<void, db::DbError> rewrite_outreach_template(sqlite3* db, std::int64_t id,
                                                           std::string_view scope,
                                                           std::string_view name,
                                                           std::string_view body) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db,
                                                 "UPDATE outreach_templates SET name = ?, body "
                                                 "= ?, updated_at = datetime('now') WHERE id = "
                                                 "? AND scope = ?"));
  // Here the values are bound before the id and scope, following the plain markers from left to
  // right, so this cannot go through account_row_statement as the lead updates do.
  stmt.bind_text(1, name).bind_text(2, body).bind_int64(3, id).bind_text(4, scope);
  return db::change_found_row(db, stmt);
}

std::expected<void, db::DbError> set_outreach_template_body(sqlite3* db, std::int64_t id,
                                                            std::string_view scope,
                                                            std::string_view body) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db,
                                                 "UPDATE outreach_templates SET body = ?, "
                                                 "updated_at = datetime('now') WHERE id = ? AND "
                                                 "scope = ?"));
  // Changes the body and the update time and leaves the name alone. As the statement is simply
  // run, a template that does not exist passes without an error.
  stmt.bind_text(1, body).bind_int64(2, id).bind_text(3, scope);
  return stmt.run();
}

std::expected<OutreachTemplateRecord, db::DbError> get_or_create_default_template(
    sqlite3* db, std::string_view scope, std::string_view name, std::string_view body) {
  // Tries three sources in turn: the flagged default, the oldest template, then a new one from
  // name and body. Those two arguments therefore matter only while the account has no template at
  // all. With templates 4 and 7, neither flagged and 4 the older, 4 is flagged and returned.
  MIREVAST_TRY(auto found, find_default_template(db, scope));
  if (found) {
    return std::move(*found);
  }
  MIREVAST_TRY(auto oldest, find_oldest_template(db, scope));
  if (oldest) {
    return promote_template(db, oldest->id, scope);
  }
  auto made = insert_default_template(db, scope, name, body);
  // Another connection may have stored a default after the look-ups above found nothing. The
  // insert then breaks a unique rule, and the row that got there first is the answer.
  if (!made && db::is_unique_violation(made.error())) {
    MIREVAST_TRY(auto other, find_default_template(db, scope));
    if (other) {
      return std::move(*other);
    }
  }
  // Either the new template or the insert's own error, including a unique violation for which no
  // default could be found.
  return made;
}

std::expected<OutreachMessageRecord, db::DbError> get_outreach_message(sqlite3* db, std::int64_t id,
                                                                       std::string_view scope) {
  MIREVAST_TRY(auto stmt,
               db::account_row_statement(
                   db, "SELECT * FROM outreach_messages WHERE id = ? AND scope = ?", id, scope));
  return db::read_one_typed_row(stmt, read_outreach_message_row);
}

std::expected<std::vector<OutreachMessageRecord>, db::DbError> list_outreach_messages(
    sqlite3* db, std::int64_t lead_id, std::string_view scope) {
  // The helper's id parameter carries the lead's id here, matching the first marker. Equal
  // creation times fall back to the id, so messages keep a steady order, oldest first.
  MIREVAST_TRY(auto stmt, db::account_row_statement(
                              db,
                              "SELECT * FROM outreach_messages WHERE lead_id = ? AND scope = ? "
                              "ORDER BY created_at ASC, id ASC",
                              lead_id, scope));
  return db::read_typed_rows(stmt, read_outreach_message_row);
}

std::expected<std::optional<std::int64_t>, db::DbError> insert_draft_message(
    sqlite3* db, std::string_view scope, const NewDraft& draft) {
  // INSERT from a SELECT without a table adds one row if the conditions hold and none if not. The
  // lead and the template must both belong to the scope, and the pair must have no message past
  // 'drafted'. An earlier message still in 'drafted' does not fail this condition. Checking and
  // inserting in one statement leaves no gap in which another writer could change the answer.
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(
                   db,
                   "INSERT INTO outreach_messages (organization_id, lead_id, template_id, "
                   "drafted_text, scope) SELECT ?1, ?2, ?3, ?4, ?5 WHERE EXISTS (SELECT 1 "
                   "FROM leads WHERE id = ?2 AND scope = ?5) AND EXISTS (SELECT 1 FROM "
                   "outreach_templates WHERE id = ?3 AND scope = ?5) AND NOT EXISTS (SELECT "
                   "1 FROM outreach_messages WHERE lead_id = ?2 AND template_id = ?3 AND "
                   "scope = ?5 AND status != 'drafted') RETURNING id"));
  stmt.bind_int64(1, db::kDefaultOrganizationId)
      .bind_int64(2, draft.lead_id)
      .bind_int64(3, draft.template_id)
      .bind_text(4, draft.drafted_text)
      .bind_text(5, scope);
  auto id = db::returned_id(stmt);
  // No returned id means a condition failed and nothing was stored, which is reported as an empty
  // optional. It does not tell which condition it was; has_undrafted_message can answer that for
  // the last one. Any other error is passed on below.
  if (!id && id.error().kind == db::DbErrorKind::row_not_found) {
    return std::nullopt;
  }
  MIREVAST_TRY(const std::int64_t made, std::move(id));
  return made;
}

std::expected<bool, db::DbError> has_undrafted_message(sqlite3* db, std::string_view scope,
                                                       std::int64_t lead_id,
                                                       std::int64_t template_id) {
  // The same test as the NOT EXISTS in insert_draft_message, so the two have to change together. A
  // skipped message counts as well as an approved or sent one.
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db,
                                                 "SELECT EXISTS (SELECT 1 FROM outreach_messages "
                                                 "WHERE lead_id = ? AND template_id = ? AND "
                                                 "scope = ? AND status != 'drafted')"));
  stmt.bind_int64(1, lead_id).bind_int64(2, template_id).bind_text(3, scope);
  MIREVAST_TRY(const auto found, db::read_optional_row(stmt, [](const db::Statement& row) {
                 return row.column_int64(0) != 0;
               }));
  // SELECT EXISTS yields one row holding 0 or 1, so the fallback only settles the type of the
  // optional read.
  return found.value_or(false);
}

std::expected<void, db::DbError> move_outreach_message(sqlite3* db, std::int64_t id,
                                                       std::string_view scope, MessageStep step) {
  // The statement looks at the id and scope but not at the present status, so a message can be
  // moved from any status and a repeated approval stamps a new time.
  MIREVAST_TRY(auto stmt, db::account_row_statement(db, message_step_sql(step), id, scope));
  return db::change_found_row(db, stmt);
}

}  // namespace mirevast::networking
