/*
 * Holds the agent's dispatch table: which tool name leads to which arm, where the work takes
 * place, what has to be obtained beforehand and which questions go back when arguments are
 * lacking. The data builds up in three layers: name lists feed the checks, the checks feed the
 * operations, and agent_operations hands out the finished table. All of it is constant and lives
 * as long as the program, so calls running at once can read it without a lock. The executor puts
 * the checks first, so a question about an argument comes up before cloud access or the account
 * scope is obtained.
 */
#include "tools/tool_operation.hpp"

#include "domains/app_control/app_control_tools.hpp"
#include "domains/banking/banking_tools.hpp"
#include "domains/brain/brain_tools.hpp"
#include "domains/calendar/calendar_tools.hpp"
#include "domains/commerce/commerce_tools.hpp"
#include "domains/documents/documents_tools.hpp"
#include "domains/goals/goals_tools.hpp"
#include "domains/invoicing/invoicing_tools.hpp"
#include "domains/learning/learning_tools.hpp"
#include "domains/memory/memory_tools.hpp"
#include "domains/mentor/mentor_tools.hpp"
#include "domains/networking/networking_tools.hpp"
#include "domains/payouts/payouts_tools.hpp"
#include "domains/ranking/ranking_tools.hpp"
#include "domains/shopify/shopify_tools.hpp"
#include "domains/trading/trading_tools.hpp"
#include "domains/voice/preference_tools.hpp"

namespace mirevast::agent {

namespace {

using Ask = ArgumentCheck::Kind;

// The argument names that the checks below refer to, spelled exactly as the JSON members are. They
// are arrays even for a single name because some checks cover several arguments at once. Several
// lists are shared: kIdName serves payouts, contacts, goals and learning results, so changing its
// text would change the checks of all of them.
constexpr std::string_view kInvoiceIdName[] = {"invoice_id"};
constexpr std::string_view kAmountCentsName[] = {"amount_cents"};
constexpr std::string_view kPaidOnName[] = {"paid_on"};
constexpr std::string_view kPayoutIdName[] = {"payout_id"};
constexpr std::string_view kDescriptionName[] = {"description"};
constexpr std::string_view kOccurredOnName[] = {"occurred_on"};
constexpr std::string_view kIdName[] = {"id"};
constexpr std::string_view kAmountCentsDescriptionNames[] = {"amount_cents", "description"};
constexpr std::string_view kTransactionIdName[] = {"transaction_id"};
constexpr std::string_view kCategoryName[] = {"category"};
constexpr std::string_view kPlatformName[] = {"platform"};
constexpr std::string_view kPlatformUserIdName[] = {"platform_user_id"};
constexpr std::string_view kStatusDisplayNameNames[] = {"status", "display_name"};
constexpr std::string_view kLeadIdName[] = {"lead_id"};
constexpr std::string_view kTitleName[] = {"title"};
constexpr std::string_view kCurrentValueName[] = {"current_value"};
constexpr std::string_view kTargetValueName[] = {"target_value"};
constexpr std::string_view kHubNodeTypeLabelNames[] = {"hub", "node_type", "label"};
constexpr std::string_view kMemoryIdName[] = {"memory_id"};
constexpr std::string_view kContentName[] = {"content"};
constexpr std::string_view kSymbolName[] = {"symbol"};

// The order of a list is the order of the questions, and only the first failed check is asked. A
// call without any arguments is asked for the invoice first, and for the amount and the day only
// in later attempts. Amounts are whole cents, so the smallest accepted payment is 1, one cent.
constexpr ArgumentCheck kInvoiceRecordPaymentChecks[] = {
    {Ask::id_empty, kInvoiceIdName,
     "Welche Rechnung? Ich brauche die Nummer aus der Rechnungsliste."},
    {Ask::below_one, kAmountCentsName, "Der Zahlbetrag muss größer als null sein."},
    {Ask::text_empty, kPaidOnName, "An welchem Tag ist das Geld eingegangen?"},
};
// The payout's id is the only thing asked for; no amount or date is requested here.
constexpr ArgumentCheck kInvoiceDraftFromPayoutChecks[] = {
    {Ask::id_empty, kPayoutIdName, "Aus welcher Auszahlung? Ich brauche ihre ID aus der Liste."},
};
// Unlike in kPayoutUpdateChecks, the amount is required here, so it uses below_one and not
// given_below_one.
constexpr ArgumentCheck kPayoutCreateChecks[] = {
    {Ask::below_one, kAmountCentsName, "Der Betrag muss größer als null sein."},
    {Ask::text_blank, kDescriptionName,
     "Wofür ist die Auszahlung? Ohne Beschreibung ist sie später nicht zuzuordnen."},
    {Ask::text_empty, kOccurredOnName, "An welchem Tag?"},
};
// Both changes are optional, but one of them has to be there. {"id": "p1", "amount_cents": 0} ends
// at the second question, {"id": "p1"} at the third, and {"id": "p1", "description": "Miete"}
// passes. With below_one in the second check, a change of the description alone would be asked for
// an amount.
constexpr ArgumentCheck kPayoutUpdateChecks[] = {
    {Ask::text_blank, kIdName, "Welche Auszahlung? Ich brauche ihre ID aus der Liste."},
    {Ask::given_below_one, kAmountCentsName, "Der Betrag muss größer als null sein."},
    {Ask::none_given, kAmountCentsDescriptionNames,
     "Was soll sich ändern — Betrag oder Beschreibung?"},
};
// The transaction is settled before the category, since a category without its transaction has
// nothing to apply to.
constexpr ArgumentCheck kBankCategoriseChecks[] = {
    {Ask::text_blank, kTransactionIdName,
     "Welcher Umsatz? Ich brauche seine ID aus der Umsatzliste."},
    {Ask::text_blank, kCategoryName, "Welche Kategorie?"},
};
// The platform has to stay first: the second question speaks of "this platform" and makes sense
// only once one is named.
constexpr ArgumentCheck kLeadCreateChecks[] = {
    {Ask::text_blank, kPlatformName, "Auf welcher Plattform? (instagram, tiktok, linkedin, …)"},
    {Ask::text_blank, kPlatformUserIdName,
     "Unter welcher Kennung? Der Handle oder die Nutzer-ID auf dieser Plattform."},
};
// The last check takes both names together, so either a status or a name is enough to pass it.
constexpr ArgumentCheck kLeadUpdateChecks[] = {
    {Ask::id_empty, kIdName, "Welcher Kontakt? Ich brauche seine ID aus der Liste."},
    {Ask::none_given, kStatusDisplayNameNames, "Was soll sich ändern — der Status oder der Name?"},
};
constexpr ArgumentCheck kOutreachDraftChecks[] = {
    {Ask::id_empty, kLeadIdName, "Für welchen Kontakt? Ich brauche seine ID aus der Liste."},
};
// The target value is asked for by not_a_number, so unlike the amounts in cents it is not tied to
// a minimum of one.
constexpr ArgumentCheck kGoalCreateChecks[] = {
    {Ask::text_blank, kTitleName, "Wie soll das Ziel heißen?"},
    {Ask::not_a_number, kTargetValueName, "Welchen Zielwert soll das Ziel haben?"},
};
// Only the id is asked for. A call that names no change is not held up by this list, whereas
// payout_update and lead_update ask what is to change.
constexpr ArgumentCheck kGoalUpdateChecks[] = {
    {Ask::id_empty, kIdName, "Welches Ziel? Ich brauche seine ID aus der Zielliste."},
};
constexpr ArgumentCheck kGoalUpdateProgressChecks[] = {
    {Ask::id_empty, kIdName, "Auf welches Ziel? Ich brauche seine ID aus der Zielliste."},
    {Ask::not_a_number, kCurrentValueName, "Welcher Stand ist jetzt erreicht?"},
};
// One check over three names gives one question for all of them, so a call lacking both hub and
// label is asked once and not twice.
constexpr ArgumentCheck kKnowledgeGraphWriteChecks[] = {
    {Ask::any_blank, kHubNodeTypeLabelNames,
     "Ich brauche den Hub, die Art des Knotens und seine Bezeichnung."},
};
// The text is asked for only after the memory is known; a correction needs both.
constexpr ArgumentCheck kMemoryCorrectChecks[] = {
    {Ask::id_empty, kMemoryIdName, "Welche Erinnerung soll ich korrigieren?"},
    {Ask::text_blank, kContentName, "Wie soll die Erinnerung künftig lauten?"},
};
// The only text in these lists with a {} slot; the others are plain sentences.
constexpr ArgumentCheck kLearningWhyChecks[] = {
    {Ask::not_whole_number, kIdName, "„{}“ ist kein Lernergebnis aus diesem Konto."},
};
constexpr ArgumentCheck kInstrumentAnalysisChecks[] = {
    {Ask::text_blank, kSymbolName, "Welches Instrument soll ich ansehen?"},
};

// Each row gives name, place, need, checks and arm in that order; {} in the fourth position means
// that no question is asked. Place and need are independent of each other: payout_create is hosted
// yet needs nothing beforehand, while shop_status runs on the device and needs the account scope.
// The names have to agree with the catalogue byte for byte, because offered_tools leaves out an
// entry the executor does not handle.
constexpr Operation kOperations[] = {
    {"invoice_list", Place::hosted, Needs::cloud_access, {}, invoice_list_arm},
    {"invoice_create", Place::hosted, Needs::cloud_access, {}, invoice_create_arm},
    {"invoice_pdf", Place::hosted, Needs::cloud_access, {}, invoice_pdf_arm},
    {"invoice_record_payment", Place::hosted, Needs::cloud_access, kInvoiceRecordPaymentChecks,
     invoice_record_payment_arm},
    {"invoice_draft_from_payout", Place::hosted, Needs::nothing, kInvoiceDraftFromPayoutChecks,
     invoice_draft_from_payout_arm},
    {"payout_list", Place::hosted, Needs::cloud_access, {}, payout_list_arm},
    {"payout_create", Place::hosted, Needs::nothing, kPayoutCreateChecks, payout_create_arm},
    {"payout_update", Place::hosted, Needs::cloud_access, kPayoutUpdateChecks, payout_update_arm},
    {"bank_transactions", Place::hosted, Needs::cloud_access, {}, bank_transactions_arm},
    {"bank_categorise", Place::hosted, Needs::cloud_access, kBankCategoriseChecks,
     bank_categorise_arm},
    {"revenue_summary", Place::hosted, Needs::cloud_access, {}, revenue_summary_arm},
    {"shop_status", Place::device, Needs::account_scope, {}, shop_status_arm},
    {"shop_customers", Place::device, Needs::account_scope, {}, shop_customers_arm},
    {"lead_search", Place::hosted, Needs::cloud_access, {}, lead_search_arm},
    {"lead_create", Place::hosted, Needs::nothing, kLeadCreateChecks, lead_create_arm},
    {"lead_update", Place::hosted, Needs::nothing, kLeadUpdateChecks, lead_update_arm},
    {"outreach_draft", Place::hosted, Needs::nothing, kOutreachDraftChecks, outreach_draft_arm},
    {"document_search", Place::device, Needs::nothing, {}, document_search_arm},
    {"document_links", Place::device, Needs::nothing, {}, document_links_arm},
    {"document_delete", Place::device, Needs::nothing, {}, document_delete_arm},
    {"goal_list", Place::device, Needs::nothing, {}, goal_list_arm},
    {"goal_create", Place::device, Needs::nothing, kGoalCreateChecks, goal_create_arm},
    {"goal_update", Place::device, Needs::nothing, kGoalUpdateChecks, goal_update_arm},
    {"goal_update_progress", Place::device, Needs::nothing, kGoalUpdateProgressChecks,
     goal_update_progress_arm},
    {"calendar_events", Place::device, Needs::account_scope, {}, calendar_events_arm},
    {"calendar_create_event", Place::device, Needs::nothing, {}, calendar_create_event_arm},
    {"calendar_delete_event", Place::device, Needs::nothing, {}, calendar_delete_event_arm},
    {"calendar_sync", Place::device, Needs::nothing, {}, calendar_sync_arm},
    {"mentor_advice", Place::device, Needs::nothing, {}, mentor_advice_arm},
    {"knowledge_graph_read", Place::hosted, Needs::cloud_access, {}, knowledge_graph_read_arm},
    {"knowledge_graph_write", Place::hosted, Needs::nothing, kKnowledgeGraphWriteChecks,
     knowledge_graph_write_arm},
    {"preferences_read", Place::device, Needs::nothing, {}, preferences_read_arm},
    {"preferences_write", Place::device, Needs::nothing, {}, preferences_write_arm},
    {"memory_search", Place::hosted, Needs::cloud_access, {}, memory_search_arm},
    {"memory_correct", Place::hosted, Needs::nothing, kMemoryCorrectChecks, memory_correct_arm},
    {"learning_list", Place::device, Needs::nothing, {}, learning_list_arm},
    {"learning_why", Place::device, Needs::nothing, kLearningWhyChecks, learning_why_arm},
    {"instrument_analysis", Place::hosted, Needs::cloud_access, kInstrumentAnalysisChecks,
     instrument_analysis_arm},
    {"news_events", Place::device, Needs::nothing},
    {"ranking_view", Place::hosted, Needs::cloud_access, {}, ranking_view_arm},
    {"open_program", Place::device, Needs::nothing, {}, open_program_arm},
    {"open_website", Place::device, Needs::nothing, {}, open_website_arm},
    {"open_path", Place::device, Needs::nothing, {}, open_path_arm},
};

}  // namespace

// The span refers to the constant table and copies nothing, so it may be kept for as long as the
// program runs.
std::span<const Operation> agent_operations() {
  return kOperations;
}

// Takes the table as a parameter because an executor can be given other operations than the
// registry's. The first match wins, so a second row with the same name would never be reached. The
// result points into the caller's table; null means the name is not in it.
const Operation* find_operation(std::span<const Operation> operations, std::string_view name) {
  for (const Operation& operation : operations) {
    if (operation.name == name) {
      return &operation;
    }
  }
  return nullptr;
}

}  // namespace mirevast::agent
