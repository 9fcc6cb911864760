#include "assistant/agent/calls/tool_catalogue.hpp"

namespace mirevast::agent {

namespace {

constexpr std::string_view kInvoiceListRelated[] = {
    "list_cloud_invoice_items", "list_invoices_with_payments", "list_cloud_invoices_with_payments"};
constexpr std::string_view kInvoiceCreateDomains[] = {"invoices", "commerce"};
constexpr std::string_view kInvoicePdfRelated[] = {"get_invoice_settings"};
constexpr std::string_view kInvoicePdfDomains[] = {"invoices"};
constexpr std::string_view kInvoiceRecordPaymentRelated[] = {
    "list_invoice_payments", "delete_invoice_payment", "list_cloud_invoice_payments",
    "delete_cloud_invoice_payment"};
constexpr std::string_view kInvoiceRecordPaymentDomains[] = {"invoices", "payouts", "banking",
                                                             "commerce"};
constexpr std::string_view kInvoiceDraftFromPayoutRelated[] = {"link_cloud_payout_invoice"};
constexpr std::string_view kInvoiceXrechnungRelated[] = {"check_xrechnung_readiness"};
constexpr std::string_view kInvoiceXrechnungDomains[] = {"invoices"};
constexpr std::string_view kShopCustomersRelated[] = {"get_shopify_connection",
                                                      "get_cloud_shop_connection"};
constexpr std::string_view kShopStatusRelated[] = {"refresh_shopify_shop_info"};
constexpr std::string_view kRevenueSummaryRelated[] = {"cashflow_summary", "cloud_cashflow_summary",
                                                       "scale_readiness", "cloud_scale_readiness"};
constexpr std::string_view kPayoutListRelated[] = {
    "list_payouts_in_range", "payout_period_analytics", "cloud_payout_period_analytics"};
constexpr std::string_view kPayoutCreateRelated[] = {"draft_payout_from_text"};
constexpr std::string_view kPayoutCreateDomains[] = {"payouts", "banking", "commerce"};
constexpr std::string_view kPayoutUpdateDomains[] = {"payouts", "banking", "commerce"};
constexpr std::string_view kBankTransactionsRelated[] = {
    "list_bank_imports", "list_cloud_bank_imports", "list_transaction_categories",
    "list_cloud_transaction_categories"};
constexpr std::string_view kBankCategoriseDomains[] = {"banking", "invoices"};
constexpr std::string_view kLeadSearchRelated[] = {"list_leads", "list_cloud_leads"};
constexpr std::string_view kLeadCreateDomains[] = {"networking"};
constexpr std::string_view kLeadUpdateRelated[] = {"update_lead_status"};
constexpr std::string_view kLeadUpdateDomains[] = {"networking"};
constexpr std::string_view kOutreachDraftRelated[] = {"preview_outreach_message",
                                                      "list_outreach_messages_for_lead",
                                                      "list_cloud_outreach_messages_for_lead",
                                                      "list_outreach_templates",
                                                      "list_cloud_outreach_templates",
                                                      "get_default_outreach_template"};
constexpr std::string_view kOutreachDraftDomains[] = {"networking"};
constexpr std::string_view kGoalCreateDomains[] = {"goals", "growth"};
constexpr std::string_view kGoalUpdateProgressDomains[] = {"goals", "growth"};
constexpr std::string_view kGoalUpdateRelated[] = {"list_business_goals"};
constexpr std::string_view kGoalUpdateDomains[] = {"goals", "growth"};
constexpr std::string_view kCalendarEventsRelated[] = {
    "list_calendar_sources", "list_calendar_subscriptions", "calendar_providers"};
constexpr std::string_view kCalendarCreateEventDomains[] = {"calendar"};
constexpr std::string_view kCalendarDeleteEventDomains[] = {"calendar"};
constexpr std::string_view kCalendarSyncRelated[] = {"sync_calendar_subscription",
                                                     "set_calendar_subscription_enabled"};
constexpr std::string_view kCalendarSyncDomains[] = {"calendar"};
constexpr std::string_view kInstrumentAnalysisDomains[] = {"trading"};
constexpr std::string_view kMentorAdviceRelated[] = {"mentor_tasks_for_goal", "mentor_focus"};
constexpr std::string_view kInstrumentAnalysisRelated[] = {
    "get_multi_timeframe_bias", "list_footprint_bars", "get_footprint_snapshot",
    "list_tradingview_streams"};
constexpr std::string_view kNewsEventsRelated[] = {"list_news_providers", "get_news_settings"};
constexpr std::string_view kRankingViewRelated[] = {"ranking_board", "ranking_summary"};
constexpr std::string_view kMemorySearchRelated[] = {"get_memory_history", "brain_search",
                                                     "brain_plan_query"};
constexpr std::string_view kMemoryCorrectRelated[] = {
    "confirm_memory",       "cloud_confirm_memory", "reject_memory", "cloud_reject_memory",
    "cloud_correct_memory", "supersede_memory",     "delete_memory", "delete_cloud_memory"};
constexpr std::string_view kMemoryCorrectDomains[] = {"memory"};
constexpr std::string_view kDocumentSearchRelated[] = {"list_documents", "document_detail",
                                                       "document_passage"};
constexpr std::string_view kDocumentDeleteDomains[] = {"documents"};
constexpr std::string_view kKnowledgeGraphReadRelated[] = {
    "get_brain_graph",     "get_cloud_brain_graph", "brain_list_hubs",
    "brain_list_clusters", "brain_list_nodes",      "brain_node_relationships",
    "brain_constellation", "brain_list_hypotheses", "brain_relation_types"};
constexpr std::string_view kKnowledgeGraphWriteRelated[] = {
    "brain_update_node",  "brain_delete_node",    "brain_link_nodes",
    "brain_unlink_nodes", "brain_supersede_node", "brain_review_hypothesis"};
constexpr std::string_view kKnowledgeGraphWriteDomains[] = {"memory"};
constexpr std::string_view kPreferencesReadRelated[] = {
    "get_tts_settings",          "get_voice_settings", "get_wake_word_settings",
    "get_communication_profile", "get_ai_identity",    "get_market_data_settings",
    "get_provider_settings",     "get_organization"};
constexpr std::string_view kPreferencesWriteRelated[] = {
    "save_tts_settings",          "save_voice_settings", "save_wake_word_settings",
    "save_communication_profile", "save_ai_identity",    "save_invoice_settings",
    "save_market_data_settings",  "rename_organization"};
constexpr std::string_view kPreferencesWriteDomains[] = {"settings"};
constexpr std::string_view kOpenProgramRelated[] = {
    "app_control_focus", "app_control_list", "app_control_catalog_paths", "app_control_test"};
constexpr std::string_view kOpenProgramDomains[] = {"appControl"};
constexpr std::string_view kOpenWebsiteRelated[] = {"app_control_browsers",
                                                    "app_control_web_search"};
constexpr std::string_view kOpenWebsiteDomains[] = {"appControl"};
constexpr std::string_view kOpenPathDomains[] = {"appControl"};

constexpr ToolSpec
    kCatalogue[] =
        {
            {.local_command = "list_invoices",
             .cloud_command = "list_cloud_invoices",
             .name = "invoice_list",
             .description =
                 "Listet die Rechnungen des Kontos mit Nummer, Kunde, Betrag und Status.",
             .related_commands = kInvoiceListRelated,
             .input_schema =
                 R"json({"type":"object","properties":{},"additionalProperties":false})json",
             .precondition = "Angemeldetes Konto.",
             .result = "Eine Liste, auch wenn sie leer ist.",
             .domains = {},
             .kind = 0,
             .risk = RiskTier::read,
             .writes = false},
            {.local_command = "create_invoice",
             .cloud_command = "create_cloud_invoice",
             .name = "invoice_create",
             .description = "Legt eine Rechnung mit Kundendaten und Positionen an. Beträge "
                            "werden vom Rechnungsdienst berechnet, nicht übergeben.",
             .related_commands = {},
             .input_schema = R"json({
  "type": "object",
  "properties": {
    "customer_name": {"type": "string", "minLength": 1},
    "customer_address": {"type": "string"},
    "issued_on": {"type": "string", "pattern": "^\\d{4}-\\d{2}-\\d{2}$"},
    "tax_rate_bp": {"type": "integer", "minimum": 0, "maximum": 10000},
    "currency": {"type": "string", "minLength": 3, "maxLength": 3},
    "items": {
      "type": "array",
      "minItems": 1,
      "items": {
        "type": "object",
        "properties": {
          "description": {"type": "string", "minLength": 1},
          "quantity": {"type": "integer", "minimum": 1},
          "unit_price_cents": {"type": "integer", "minimum": 0},
          "tax_rate_bp": {"type": "integer", "minimum": 0, "maximum": 10000}
        },
        "required": ["description", "quantity", "unit_price_cents"],
        "additionalProperties": false
      }
    },
    "service_date_from": {"type": "string"},
    "service_date_to": {"type": "string"},
    "buyer_reference": {"type": "string"},
    "customer_postal_code": {"type": "string"},
    "customer_city": {"type": "string"},
    "customer_country_code": {"type": "string"}
  },
  "required": ["customer_name", "issued_on", "tax_rate_bp", "currency", "items"],
  "additionalProperties": false
})json",
             .precondition = "Kundenname und mindestens eine Position mit Menge und Einzelpreis.",
             .result = "Eine Rechnungs-ID und eine Rechnungsnummer aus dem Rechnungsdienst.",
             .domains = kInvoiceCreateDomains,
             .kind = 0,
             .risk = RiskTier::medium,
             .writes = true},
            {.local_command = "generate_invoice_pdf",
             .cloud_command = "generate_cloud_invoice_pdf",
             .name = "invoice_pdf",
             .description =
                 "Erzeugt das PDF einer vorhandenen Rechnung und gibt den Dateipfad zurück.",
             .related_commands = kInvoicePdfRelated,
             .input_schema =
                 R"json({"type":"object","properties":{"invoice_id":{"type":"string","minLength":1}},"required":["invoice_id"],"additionalProperties":false})json",
             .precondition = "Die Rechnung existiert, und die Rechnungseinstellungen enthalten "
                             "Absenderdaten.",
             .result = "Ein Pfad zu einer Datei, die auf der Platte liegt und größer als null "
                       "Bytes ist.",
             .domains = kInvoicePdfDomains,
             .kind = 0,
             .risk = RiskTier::low_write,
             .writes = true},
            {.local_command = "record_invoice_payment",
             .cloud_command = "record_cloud_invoice_payment",
             .name = "invoice_record_payment",
             .description = "Verbucht eine Zahlung auf eine Rechnung.",
             .related_commands = kInvoiceRecordPaymentRelated,
             .input_schema = R"json({
  "type": "object",
  "properties": {
    "invoice_id": {"type": "string", "minLength": 1},
    "amount_cents": {"type": "integer", "minimum": 1},
    "paid_on": {"type": "string", "pattern": "^\\d{4}-\\d{2}-\\d{2}$"},
    "method": {"type": "string", "enum": ["bank_transfer", "cash", "card", "paypal", "other"]},
    "note": {"type": "string"}
  },
  "required": ["invoice_id", "amount_cents", "paid_on"],
  "additionalProperties": false
})json",
             .precondition = "Die Rechnung existiert.",
             .result = "Die Zahlung erscheint in der Zahlungsliste der Rechnung.",
             .domains = kInvoiceRecordPaymentDomains,
             .kind = 0,
             .risk = RiskTier::medium,
             .writes = true},
            {.local_command = "draft_invoice_from_payout",
             .cloud_command = "draft_cloud_invoice_from_payout",
             .name = "invoice_draft_from_payout",
             .description = "Erzeugt einen Rechnungsentwurf aus einer vorhandenen Auszahlung.",
             .related_commands = kInvoiceDraftFromPayoutRelated,
             .input_schema =
                 R"json({"type":"object","properties":{"payout_id":{"type":"string","minLength":1}},"required":["payout_id"],"additionalProperties":false})json",
             .precondition = "Die Auszahlung existiert.",
             .result = "Ein Entwurf mit Kunde und Positionen — noch keine Rechnung.",
             .domains = {},
             .kind = 0,
             .risk = RiskTier::read,
             .writes = false},
            {.local_command = "generate_invoice_xrechnung",
             .cloud_command = "",
             .name = "invoice_xrechnung",
             .description =
                 "Prüft die XRechnung-Tauglichkeit einer Rechnung und erzeugt die XML-Datei.",
             .related_commands = kInvoiceXrechnungRelated,
             .input_schema =
                 R"json({"type":"object","properties":{"invoice_id":{"type":"integer"}},"required":["invoice_id"],"additionalProperties":false})json",
             .precondition = "Die Rechnung trägt die für XRechnung nötigen Pflichtfelder.",
             .result =
                 "Ein Pfad zu einer XML-Datei; fehlende Pflichtfelder werden einzeln benannt.",
             .domains = kInvoiceXrechnungDomains,
             .kind = 0,
             .risk = RiskTier::low_write,
             .writes = true},
            {.local_command = "",
             .cloud_command = "list_shopify_customers",
             .name = "shop_customers",
             .description = "Listet die Kunden aus dem verbundenen Shop.",
             .related_commands = kShopCustomersRelated,
             .input_schema =
                 R"json({"type":"object","properties":{"query":{"type":"string"},"page":{"type":"integer","minimum":1,"maximum":20}},"additionalProperties":false})json",
             .precondition = "Ein verbundener Shop.",
             .result = "Kunden mit ID und E-Mail, seitenweise ab Seite 1; ohne Verbindung eine "
                       "benannte Voraussetzung.",
             .domains = {},
             .kind = 1,
             .risk = RiskTier::read,
             .writes = false},
            {.local_command = "get_shopify_status",
             .cloud_command = "",
             .name = "shop_status",
             .description = "Zeigt, ob und mit welchem Shop das Konto verbunden ist.",
             .related_commands = kShopStatusRelated,
             .input_schema =
                 R"json({"type":"object","properties":{},"additionalProperties":false})json",
             .precondition = "Keine.",
             .result = "Verbindungszustand mit Shop-Namen, oder ausdrücklich „nicht verbunden“.",
             .domains = {},
             .kind = 1,
             .risk = RiskTier::read,
             .writes = false},
            {.local_command = "monthly_recurring_revenue",
             .cloud_command = "monthly_recurring_revenue_cloud",
             .name = "revenue_summary",
             .description = "Wiederkehrender Monatsumsatz und Cashflow-Übersicht, wahlweise "
                            "für einen Zeitraum.",
             .related_commands = kRevenueSummaryRelated,
             .input_schema =
                 R"json({"type":"object","properties":{"from":{"type":"string"},"to":{"type":"string"}},"additionalProperties":false})json",
             .precondition = "Keine.",
             .result = "Zahlen mit Bezugszeitraum.",
             .domains = {},
             .kind = 1,
             .risk = RiskTier::read,
             .writes = false},
            {.local_command = "list_payouts",
             .cloud_command = "list_cloud_payouts",
             .name = "payout_list",
             .description = "Listet Auszahlungen, wahlweise für einen Zeitraum.",
             .related_commands = kPayoutListRelated,
             .input_schema =
                 R"json({"type":"object","properties":{"from":{"type":"string"},"to":{"type":"string"}},"additionalProperties":false})json",
             .precondition = "Keine.",
             .result = "Eine Liste mit Beträgen und Zeitpunkten.",
             .domains = {},
             .kind = 2,
             .risk = RiskTier::read,
             .writes = false},
            {.local_command = "create_payout",
             .cloud_command = "create_cloud_payout",
             .name = "payout_create",
             .description = "Legt eine Auszahlung an.",
             .related_commands = kPayoutCreateRelated,
             .input_schema = R"json({
  "type": "object",
  "properties": {
    "description": {"type": "string", "minLength": 1},
    "amount_cents": {"type": "integer"},
    "currency": {"type": "string", "minLength": 3, "maxLength": 3},
    "occurred_on": {"type": "string", "pattern": "^\\d{4}-\\d{2}-\\d{2}$"},
    "customer_reference": {"type": "string"}
  },
  "required": ["description", "amount_cents", "currency", "occurred_on"],
  "additionalProperties": false
})json",
             .precondition = "Betrag, Währung und Datum.",
             .result = "Die Auszahlung erscheint in der Liste mit der angelegten ID.",
             .domains = kPayoutCreateDomains,
             .kind = 2,
             .risk = RiskTier::medium,
             .writes = true},
            {.local_command = "update_payout",
             .cloud_command = "update_cloud_payout",
             .name = "payout_update",
             .description = "Ändert eine vorhandene Auszahlung.",
             .related_commands = {},
             .input_schema =
                 R"json({"type":"object","properties":{"id":{"type":"string"},"description":{"type":"string"},"amount_cents":{"type":"integer"}},"required":["id"],"additionalProperties":false})json",
             .precondition = "Die Auszahlung existiert.",
             .result = "Ein erneutes Lesen zeigt die geänderten Werte.",
             .domains = kPayoutUpdateDomains,
             .kind = 2,
             .risk = RiskTier::medium,
             .writes = true},
            {.local_command = "list_bank_transactions_in_range",
             .cloud_command = "list_cloud_bank_transactions_in_range",
             .name = "bank_transactions",
             .description = "Listet Bankumsätze in einem Zeitraum, mit Kategorien.",
             .related_commands = kBankTransactionsRelated,
             .input_schema =
                 R"json({"type":"object","properties":{"from":{"type":"string"},"to":{"type":"string"}},"additionalProperties":false})json",
             .precondition = "Mindestens ein Kontoauszug wurde importiert.",
             .result = "Umsätze mit Datum, Betrag und Kategorie.",
             .domains = {},
             .kind = 3,
             .risk = RiskTier::read,
             .writes = false},
            {.local_command = "set_transaction_category",
             .cloud_command = "set_cloud_transaction_category",
             .name = "bank_categorise",
             .description = "Ordnet einem Bankumsatz eine Kategorie zu.",
             .related_commands = {},
             .input_schema =
                 R"json({"type":"object","properties":{"transaction_id":{"type":"string"},"category":{"type":"string"}},"required":["transaction_id","category"],"additionalProperties":false})json",
             .precondition = "Der Umsatz existiert.",
             .result = "Ein erneutes Lesen zeigt die neue Kategorie.",
             .domains = kBankCategoriseDomains,
             .kind = 3,
             .risk = RiskTier::low_write,
             .writes = true},
            {.local_command = "search_leads",
             .cloud_command = "",
             .name = "lead_search",
             .description = "Sucht Kontakte und Leads nach Name, Plattform oder Status.",
             .related_commands = kLeadSearchRelated,
             .input_schema =
                 R"json({"type":"object","properties":{"query":{"type":"string"},"page":{"type":"integer","minimum":1,"maximum":20}},"additionalProperties":false})json",
             .precondition = "Keine.",
             .result = "Treffer mit ID und Plattform, seitenweise ab Seite 1.",
             .domains = {},
             .kind = 4,
             .risk = RiskTier::read,
             .writes = false},
            {.local_command = "create_lead",
             .cloud_command = "create_cloud_lead",
             .name = "lead_create",
             .description = "Legt einen Kontakt an.",
             .related_commands = {},
             .input_schema =
                 R"json({"type":"object","properties":{"platform":{"type":"string"},"platform_user_id":{"type":"string"},"display_name":{"type":"string"}},"required":["platform","platform_user_id"],"additionalProperties":false})json",
             .precondition = "Plattform und Kennung.",
             .result = "Der Kontakt erscheint in der Liste.",
             .domains = kLeadCreateDomains,
             .kind = 4,
             .risk = RiskTier::low_write,
             .writes = true},
            {.local_command = "update_lead",
             .cloud_command = "update_cloud_lead_status",
             .name = "lead_update",
             .description = "Ändert einen Kontakt oder seinen Status.",
             .related_commands = kLeadUpdateRelated,
             .input_schema =
                 R"json({"type":"object","properties":{"id":{"type":"string"},"status":{"type":"string"},"display_name":{"type":"string"}},"required":["id"],"additionalProperties":false})json",
             .precondition = "Der Kontakt existiert.",
             .result = "Ein erneutes Lesen zeigt den neuen Stand.",
             .domains = kLeadUpdateDomains,
             .kind = 4,
             .risk = RiskTier::low_write,
             .writes = true},
            {.local_command = "draft_outreach_message",
             .cloud_command = "draft_cloud_outreach_message",
             .name = "outreach_draft",
             .description = "Bereitet eine Nachricht an einen Kontakt vor. Das Versenden ist "
                            "ein eigener, ausdrücklich zu beauftragender Schritt.",
             .related_commands = kOutreachDraftRelated,
             .input_schema =
                 R"json({"type":"object","properties":{"lead_id":{"type":"string"},"template_id":{"type":"string"}},"required":["lead_id"],"additionalProperties":false})json",
             .precondition = "Der Kontakt existiert.",
             .result = "Ein Entwurf mit Text — nicht gesendet.",
             .domains = kOutreachDraftDomains,
             .kind = 4,
             .risk = RiskTier::low_write,
             .writes = true},
            {.local_command = "list_business_goals",
             .cloud_command = "list_cloud_business_goals",
             .name = "goal_list",
             .description = "Listet Geschäftsziele und ihren Fortschritt.",
             .related_commands = {},
             .input_schema =
                 R"json({"type":"object","properties":{},"additionalProperties":false})json",
             .precondition = "Keine.",
             .result = "Ziele mit Zielwert und Stand.",
             .domains = {},
             .kind = 5,
             .risk = RiskTier::read,
             .writes = false},
            {.local_command = "create_business_goal",
             .cloud_command = "create_cloud_business_goal",
             .name = "goal_create",
             .description = "Legt ein Geschäftsziel an.",
             .related_commands = {},
             .input_schema =
                 R"json({"type":"object","properties":{"title":{"type":"string","minLength":1},"description":{"type":"string"},"target_metric":{"type":"string"},"target_value":{"type":"number"},"deadline":{"type":"string","description":"YYYY-MM-DD."}},"required":["title"],"additionalProperties":false})json",
             .precondition = "Ein Titel.",
             .result = "Das Ziel erscheint in der Liste.",
             .domains = kGoalCreateDomains,
             .kind = 5,
             .risk = RiskTier::medium,
             .writes = true},
            {.local_command = "record_business_goal_progress",
             .cloud_command = "update_cloud_business_goal_progress",
             .name = "goal_update_progress",
             .description = "Trägt Fortschritt auf ein Ziel ein.",
             .related_commands = {},
             .input_schema =
                 R"json({"type":"object","properties":{"id":{"type":"string","minLength":1},"current_value":{"type":"number"}},"required":["id","current_value"],"additionalProperties":false})json",
             .precondition = "Das Ziel existiert.",
             .result = "Der neue Stand ist beim erneuten Lesen da.",
             .domains = kGoalUpdateProgressDomains,
             .kind = 5,
             .risk = RiskTier::medium,
             .writes = true},
            {.local_command = "update_business_goal",
             .cloud_command = "update_cloud_business_goal",
             .name = "goal_update",
             .description = "Ändert die Vorgabe eines Ziels — Titel, Zielwert, Zeitraum.",
             .related_commands = kGoalUpdateRelated,
             .input_schema =
                 R"json({"type":"object","properties":{"id":{"type":"string","minLength":1},"title":{"type":"string"},"target_value":{"type":"number"},"target_metric":{"type":"string"},"currency":{"type":"string"},"period_start":{"type":"string"},"period_end":{"type":"string"},"goal_type":{"type":"string"}},"required":["id"],"additionalProperties":false})json",
             .precondition = "Das Ziel existiert, und mindestens ein Feld soll sich ändern.",
             .result = "Beim erneuten Lesen steht die neue Vorgabe da — und der eingetragene   "
                       "                     Fortschritt ist unverändert.",
             .domains = kGoalUpdateDomains,
             .kind = 5,
             .risk = RiskTier::medium,
             .writes = true},
            {.local_command = "list_calendar_events",
             .cloud_command = "",
             .name = "calendar_events",
             .description = "Listet Termine, wahlweise für einen Zeitraum.",
             .related_commands = kCalendarEventsRelated,
             .input_schema =
                 R"json({"type":"object","properties":{"from":{"type":"string"},"to":{"type":"string"}},"additionalProperties":false})json",
             .precondition = "Mindestens eine Kalenderquelle.",
             .result = "Termine mit Zeit und Titel.",
             .domains = {},
             .kind = 6,
             .risk = RiskTier::read,
             .writes = false},
            {.local_command = "create_calendar_event",
             .cloud_command = "",
             .name = "calendar_create_event",
             .description = "Legt einen Termin an. Zeitzone ist Pflicht, nicht geraten.",
             .related_commands = {},
             .input_schema =
                 R"json({"type":"object","properties":{"summary":{"type":"string","minLength":1},"startsAtLocal":{"type":"string","minLength":1},"endsAtLocal":{"type":"string"},"timezone":{"type":"string","minLength":1},"allDay":{"type":"boolean"},"location":{"type":"string"}},"required":["summary","startsAtLocal","timezone"],"additionalProperties":false})json",
             .precondition = "Titel, Startzeit und eine IANA-Zeitzone wie Europe/Berlin.",
             .result = "Der angelegte Termin mit seinem gespeicherten Zeitpunkt.",
             .domains = kCalendarCreateEventDomains,
             .kind = 6,
             .risk = RiskTier::high,
             .writes = true},
            {.local_command = "delete_calendar_event",
             .cloud_command = "",
             .name = "calendar_delete_event",
             .description = "Löscht einen selbst angelegten Termin.",
             .related_commands = {},
             .input_schema =
                 R"json({"type":"object","properties":{"id":{"type":"integer"}},"required":["id"],"additionalProperties":false})json",
             .precondition = "Die Id eines vorhandenen Termins.",
             .result = "Ob tatsächlich ein Termin entfernt wurde.",
             .domains = kCalendarDeleteEventDomains,
             .kind = 6,
             .risk = RiskTier::high,
             .writes = true},
            {.local_command = "sync_all_calendar_subscriptions",
             .cloud_command = "",
             .name = "calendar_sync",
             .description = "Holt die abonnierten Kalender neu ab.",
             .related_commands = kCalendarSyncRelated,
             .input_schema =
                 R"json({"type":"object","properties":{},"additionalProperties":false})json",
             .precondition = "Mindestens ein Abonnement.",
             .result = "Die Zahl der aktualisierten Quellen.",
             .domains = kCalendarSyncDomains,
             .kind = 6,
             .risk = RiskTier::low_write,
             .writes = true},
            {.local_command = "mentor_advice",
             .cloud_command = "",
             .name = "mentor_advice",
             .description =
                 "Beobachtungen zu jedem Ziel und höchstens ein begründeter nächster Schritt.",
             .related_commands = kMentorAdviceRelated,
             .input_schema =
                 R"json({"type":"object","properties":{"today":{"type":"string","minLength":10}},"required":["today"],"additionalProperties":false})json",
             .precondition = "Mindestens ein Ziel mit Zielwert und erfasstem Ist-Wert.",
             .result = "Beobachtungen mit Belegen, und getrennt davon höchstens eine Empfehlung.",
             .domains = {},
             .kind = 5,
             .risk = RiskTier::read,
             .writes = false},
            {.local_command = "analyze_instrument",
             .cloud_command = "analyze_instrument_cloud",
             .name = "instrument_analysis",
             .description = "Analysiert ein Instrument über die vorhandenen Marktdaten.",
             .related_commands = kInstrumentAnalysisRelated,
             .input_schema =
                 R"json({"type":"object","properties":{"symbol":{"type":"string","minLength":1},"timeframe":{"type":"string","enum":["5m","15m","30m","1h"],"description":"Ohne Angabe 1h."}},"required":["symbol"],"additionalProperties":false})json",
             .precondition = "Marktdaten für das Symbol und das Zeitfenster.",
             .result = "Eine Analyse mit den Daten, auf denen sie beruht, und dem Zeitfenster, "
                       "für das sie gilt.",
             // Every call stores an analysis in the account.
             .domains = kInstrumentAnalysisDomains,
             .kind = 7,
             .risk = RiskTier::low_write,
             .writes = true},
            {.local_command = "list_upcoming_news_events",
             .cloud_command = "",
             .name = "news_events",
             .description = "Listet anstehende Nachrichtenereignisse.",
             .related_commands = kNewsEventsRelated,
             .input_schema =
                 R"json({"type":"object","properties":{"from":{"type":"string","description":"YYYY-MM-DD; ohne Angabe heute."},"to":{"type":"string","description":"YYYY-MM-DD; ohne Angabe sieben Tage nach „from“."}},"additionalProperties":false})json",
             .precondition = "Ein verbundener Nachrichtenanbieter.",
             .result = "Ereignisse mit Zeitpunkt und Quelle, und der Zeitraum, für den sie gelten.",
             .domains = {},
             .kind = 7,
             .risk = RiskTier::read,
             .writes = false},
            {.local_command = "ranking_me",
             .cloud_command = "",
             .name = "ranking_view",
             .description = "Zeigt die eigene Platzierung und die Rangliste.",
             .related_commands = kRankingViewRelated,
             .input_schema =
                 R"json({"type":"object","properties":{},"additionalProperties":false})json",
             .precondition = "Ein Ranking-Profil.",
             .result = "Platz und Kennzahlen.",
             .domains = {},
             .kind = 8,
             .risk = RiskTier::read,
             .writes = false},
            {.local_command = "list_memories",
             .cloud_command = "list_cloud_memories",
             .name = "memory_search",
             .description = "Sucht gespeicherte Fakten, Präferenzen und Projektstände.",
             .related_commands = kMemorySearchRelated,
             .input_schema =
                 R"json({"type":"object","properties":{"query":{"type":"string"}},"additionalProperties":false})json",
             .precondition = "Keine.",
             .result = "Treffer mit Inhalt, Herkunft und Zeitpunkt.",
             .domains = {},
             .kind = 9,
             .risk = RiskTier::read,
             .writes = false},
            {.local_command = "edit_memory_content",
             .cloud_command = "edit_cloud_memory_content",
             .name = "memory_correct",
             .description = "Korrigiert den Inhalt einer gespeicherten Erinnerung.",
             .related_commands = kMemoryCorrectRelated,
             .input_schema =
                 R"json({"type":"object","properties":{"memory_id":{"type":"string"},"content":{"type":"string"}},"required":["memory_id"],"additionalProperties":false})json",
             .precondition = "Die Erinnerung existiert.",
             .result = "Der neue Inhalt ist beim erneuten Lesen da, mit Korrekturvermerk.",
             .domains = kMemoryCorrectDomains,
             .kind = 9,
             .risk = RiskTier::low_write,
             .writes = true},
            {.local_command = "search_documents",
             .cloud_command = "search_documents",
             .name = "document_search",
             .description =
                 "Durchsucht die Dokumente, die der Kunde selbst hinterlegt hat, und liest     "
                 "              einzelne Fundstellen vollständig nach.",
             .related_commands = kDocumentSearchRelated,
             .input_schema =
                 R"json({"type":"object","properties":{"query":{"type":"string"},"limit":{"type":"integer"},"source_id":{"type":"string"},"ordinal":{"type":"integer"}},"additionalProperties":false})json",
             .precondition = "Entweder eine Suchanfrage, oder source_id und ordinal für einen  "
                             "                      bestimmten Abschnitt.",
             .result =
                 "Fundstellen mit Datei, Abschnitt und Text — und, wenn nichts gefunden wurde, "
                 "                  welche Begriffe in den Dokumenten nicht vorkommen.",
             .domains = {},
             .kind = 9,
             .risk = RiskTier::read,
             .writes = false},
            {.local_command = "document_mentions",
             .cloud_command = "document_mentions",
             .name = "document_links",
             .description = "Zeigt, welche Dokumente einander namentlich erwähnen.",
             .related_commands = {},
             .input_schema =
                 R"json({"type":"object","properties":{},"additionalProperties":false})json",
             .precondition = "Es liegen Dokumente vor.",
             .result = "Paare aus Dokumenten, die einander nennen — und wie viele Titel "
                       "überhaupt                        durchsuchbar waren.",
             .domains = {},
             .kind = 9,
             .risk = RiskTier::read,
             .writes = false},
            {.local_command = "list_learning",
             .cloud_command = "list_learning",
             .name = "learning_list",
             .description = "Zeigt, was MIREVAST aus der bisherigen Nutzung abgeleitet hat.",
             .related_commands = {},
             .input_schema =
                 R"json({"type":"object","properties":{},"additionalProperties":false})json",
             .precondition = "Keine.",
             .result = "Die Lernergebnisse mit Status, Quelle und Zahl der Beobachtungen.",
             .domains = {},
             .kind = 9,
             .risk = RiskTier::read,
             .writes = false},
            {.local_command = "learning_evidence",
             .cloud_command = "learning_evidence",
             .name = "learning_why",
             .description = "Nennt die Gelegenheiten, auf denen ein Lernergebnis beruht.",
             .related_commands = {},
             .input_schema =
                 R"json({"type":"object","properties":{"id":{"type":"string","minLength":1}},"required":["id"],"additionalProperties":false})json",
             .precondition = "Das Lernergebnis existiert — die id stammt aus learning_list.",
             .result = "Die einzelnen Beobachtungen mit Zeitpunkt und Herkunft.",
             .domains = {},
             .kind = 9,
             .risk = RiskTier::read,
             .writes = false},
            {.local_command = "delete_document",
             .cloud_command = "delete_document",
             .name = "document_delete",
             .description = "Löscht ein hinterlegtes Dokument samt Original und Fundstellen.",
             .related_commands = {},
             .input_schema =
                 R"json({"type":"object","properties":{"id":{"type":"string"}},"required":["id"],"additionalProperties":false})json",
             .precondition = "Der Kunde hat genau dieses Dokument zum Löschen benannt.",
             .result = "Das Dokument steht nicht mehr in der Liste und liefert keine "
                       "Fundstellen                   mehr; die Antwort sagt außerdem, ob die "
                       "Originaldatei entfernt werden konnte.",
             .domains = kDocumentDeleteDomains,
             .kind = 9,
             .risk = RiskTier::high,
             .writes = true},
            {.local_command = "get_knowledge_graph",
             .cloud_command = "get_cloud_knowledge_graph",
             .name = "knowledge_graph_read",
             .description = "Liest den Wissensgraphen: Knoten, Beziehungen und Hypothesen.",
             .related_commands = kKnowledgeGraphReadRelated,
             .input_schema =
                 R"json({"type":"object","properties":{},"additionalProperties":false})json",
             .precondition = "Keine.",
             .result = "Knoten und Kanten mit Konfidenzklasse.",
             .domains = {},
             .kind = 9,
             .risk = RiskTier::read,
             .writes = false},
            {.local_command = "",
             .cloud_command = "brain_create_node",
             .name = "knowledge_graph_write",
             .description = "Legt einen Knoten im Wissensgraphen an.",
             .related_commands = kKnowledgeGraphWriteRelated,
             .input_schema =
                 R"json({"type":"object","properties":{"hub":{"type":"string","minLength":1},"node_type":{"type":"string","minLength":1},"label":{"type":"string","minLength":1},"summary":{"type":"string"}},"required":["hub","node_type","label"],"additionalProperties":false})json",
             .precondition = "Ein Hub, den es im Graphen gibt.",
             .result = "Die Knoten-ID, und der Knoten ist über den Graphen auffindbar.",
             .domains = kKnowledgeGraphWriteDomains,
             .kind = 9,
             .risk = RiskTier::low_write,
             .writes = true},
            {.local_command = "get_general_settings",
             .cloud_command = "",
             .name = "preferences_read",
             .description =
                 "Liest die Benutzerpräferenzen: Sprache, Sprachausgabe, bevorzugter Browser.",
             .related_commands = kPreferencesReadRelated,
             .input_schema =
                 R"json({"type":"object","properties":{},"additionalProperties":false})json",
             .precondition = "Keine.",
             .result = "Die aktuellen Werte.",
             .domains = {},
             .kind = 10,
             .risk = RiskTier::read,
             .writes = false},
            {.local_command = "save_general_settings",
             .cloud_command = "",
             .name = "preferences_write",
             .description = "Ändert eine erlaubte Benutzerpräferenz auf ausdrücklichen Auftrag.",
             .related_commands = kPreferencesWriteRelated,
             .input_schema =
                 R"json({"type":"object","properties":{"key":{"type":"string","enum":["language","minimize_to_tray"]},"value":{"type":"string","minLength":1}},"required":["key","value"],"additionalProperties":false})json",
             .precondition =
                 "Ein ausdrücklicher Auftrag des Benutzers, diese Einstellung zu ändern.",
             .result = "Ein erneutes Lesen zeigt den neuen Wert.",
             .domains = kPreferencesWriteDomains,
             .kind = 10,
             .risk = RiskTier::medium,
             .writes = true},
            // The three openings wait for the customer: the program, address or path can come
            // from text the model read (a document, a web page) rather than from the customer.
            {.local_command = "app_control_launch",
             .cloud_command = "",
             .name = "open_program",
             .description = "Startet ein installiertes Programm oder holt sein Fenster nach vorn.",
             .related_commands = kOpenProgramRelated,
             .input_schema =
                 R"json({"type":"object","properties":{"program":{"type":"string","minLength":1}},"required":["program"],"additionalProperties":false})json",
             .precondition = "Das Programm ist installiert und freigegeben.",
             .result = "Ein Prozess mit dem erwarteten Startziel, oder ein benannter Grund.",
             .domains = kOpenProgramDomains,
             .kind = 11,
             .risk = RiskTier::medium,
             .writes = true},
            {.local_command = "app_control_open_path",
             .cloud_command = "",
             .name = "open_website",
             .description =
                 "Öffnet eine Adresse im bevorzugten oder ausdrücklich genannten Browser.",
             .related_commands = kOpenWebsiteRelated,
             .input_schema = R"json({
  "type": "object",
  "properties": {
    "url": {"type": "string", "pattern": "^https?://"},
    "browser": {"type": "string"}
  },
  "required": ["url"],
  "additionalProperties": false
})json",
             .precondition =
                 "Eine vollständige HTTP(S)-Adresse. Ein bloßer Name wird zuerst geklärt.",
             .result = "Der Browser läuft und hat die Adresse erhalten. Ob die Seite geladen "
                       "hat, ist ein eigener Nachweis und wird getrennt gemeldet.",
             .domains = kOpenWebsiteDomains,
             .kind = 11,
             .risk = RiskTier::medium,
             .writes = true},
            {.local_command = "app_control_open_path",
             .cloud_command = "",
             .name = "open_path",
             .description =
                 "Öffnet eine Datei oder einen Ordner mit dem dafür vorgesehenen Programm.",
             .related_commands = {},
             .input_schema =
                 R"json({"type":"object","properties":{"path":{"type":"string","minLength":1}},"required":["path"],"additionalProperties":false})json",
             .precondition = "Der Pfad existiert.",
             .result = "Das zugehörige Programm wurde gestartet.",
             .domains = kOpenPathDomains,
             .kind = 11,
             .risk = RiskTier::medium,
             .writes = true},
};

}  // namespace

std::string_view risk_tier_label(RiskTier tier) {
  return audit::risk_level_text(tier);
}

std::span<const ToolSpec> tool_catalogue() {
  return kCatalogue;
}

const ToolSpec* find_tool(std::string_view name) {
  for (const ToolSpec& spec : kCatalogue) {
    if (spec.name == name) {
      return &spec;
    }
  }
  return nullptr;
}

}  // namespace mirevast::agent
