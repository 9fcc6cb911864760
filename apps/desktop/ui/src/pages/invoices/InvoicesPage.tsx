import { useCallback, useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { useLocation, useNavigate } from "react-router";
import { errorMessage } from "../../client/errors";
import { isCloudActive } from "../../client/types";
import { useCloudSession } from "../../client/useCloudSession";
import { Badge } from "../../components/Badge";
import { Button } from "../../components/Button";
import { ModuleSection } from "../../components/ModuleSection";
import { InsightCard } from "../../components/workspace/InsightCard";
import { ModuleWorkspace } from "../../components/workspace/ModuleWorkspace";
import { pageDefinitions } from "../../navigation/pageDefinitions";
import { bumpDomains } from "../../refresh/domainStore";
import { useDomainReload } from "../../refresh/useDomainReload";
import { useRequestGuard } from "../../refresh/useRequestGuard";
import { useMoneyWrite } from "../../writes/useMoneyWrite";
import { useWriteIntent } from "../../writes/useWriteIntent";
import { AttemptList } from "../../writes/AttemptList";
import { DraftCard } from "./DraftCard";
import { draftTotals } from "./draftTotals";
import { draftValidationError } from "./draftValidation";
import { invoiceInsight } from "./invoiceInsight";
import { InvoiceList } from "./InvoiceList";
import { emptyBuyerFields, invoiceAttemptSummary, invoiceRequest, readBackInvoiceRequest, type BuyerFields } from "./invoiceRequest";
import { invoicesApi } from "./invoicesApi";
import type { Draft, InvoiceId, InvoiceSettings, ListedInvoice } from "./invoiceTypes";
import { newLineKey } from "./LineEditor";
import { PaymentPanel } from "./PaymentPanel";
import { SettingsCard } from "./SettingsCard";
import { SignedOutNotice } from "./SignedOutNotice";
import { todayIso } from "../../texts/todayIso";
import { useXRechnung } from "./useXRechnung";
import "./invoices.css";
import { registerInvoicesTexts } from "./texts/registerInvoicesTexts";

registerInvoicesTexts();

function emptyDraft(settings: InvoiceSettings | null): Draft {
  const rate = settings?.defaultTaxRateBp ?? 1900;
  return {
    customerName: "",
    customerAddress: "",
    issuedOn: todayIso(),
    taxRateBp: rate,
    items: [{ key: newLineKey(), description: "", quantity: 1, unitPriceCents: 0, taxRateBp: rate }],
    currency: "EUR",
    payoutId: null,
  };
}

// The payout a page handed over to be billed, from the navigation state.
function handedOverPayout(state: unknown): InvoiceId | null {
  const payoutId = (state as { payoutId?: unknown } | null)?.payoutId;
  return typeof payoutId === "number" || typeof payoutId === "string" ? payoutId : null;
}

// Invoices with their payments and documents, and the settings every invoice is written with.
// Creating an invoice and booking a payment are money writes: never booked twice.
export function InvoicesPage() {
  const { t } = useTranslation("invoices");
  const session = useCloudSession();
  const cloud = isCloudActive(session);
  const [settings, setSettings] = useState<InvoiceSettings | null>(null);
  const [invoices, setInvoices] = useState<ListedInvoice[]>([]);
  const [error, setError] = useState<string | null>(null);
  const [draft, setDraft] = useState<Draft | null>(null);
  const [buyer, setBuyer] = useState<BuyerFields>(emptyBuyerFields);
  const [chosen, setChosen] = useState<InvoiceId | null>(null);
  const [pdfFailures, setPdfFailures] = useState<Record<string, string>>({});
  const guard = useRequestGuard();
  const signedIn = session.authenticated;
  // Issuing needs the cloud account; without a cloud there is no sign-in to offer.
  const signedOut = !session.loading && session.cloudEnabled && !signedIn;
  const intent = useWriteIntent("invoice", "", signedIn);
  const write = useMoneyWrite(intent, setError);
  const xrechnung = useXRechnung(invoices, !session.loading, setError);
  const location = useLocation();
  const navigate = useNavigate();
  const handedOver = handedOverPayout(location.state);

  // The payout is taken once: the state is dropped so that coming back does not draft it again.
  useEffect(() => {
    if (handedOver === null) return;
    void navigate(location.pathname, { replace: true, state: null });
    invoicesApi.draftFromPayout(handedOver).then(
      ({ customerName, customerAddress, issuedOn, taxRateBp, items, currency, payoutId }) => {
        setBuyer(emptyBuyerFields);
        setDraft({ customerName, customerAddress, issuedOn, taxRateBp, items: items.map((item) => ({ ...item, key: newLineKey() })), currency, payoutId });
      },
      (failure) => setError(errorMessage(failure)),
    );
  }, [handedOver, navigate, location.pathname]);

  const load = useCallback(async () => {
    if (session.loading) return true;
    const current = guard();
    try {
      const loadedSettings = await invoicesApi.getSettings();
      const list = await invoicesApi.list(cloud);
      if (current()) {
        setSettings(loadedSettings);
        setInvoices(list);
      }
      return true;
    } catch (failure) {
      if (current()) setError(errorMessage(failure));
      return false;
    }
  }, [session.loading, cloud, guard]);
  useDomainReload("invoices", load);

  const pdfFailure = useCallback((id: string, text: string | null) => {
    setPdfFailures(({ [id]: _dropped, ...rest }) => (text === null ? rest : { ...rest, [id]: text }));
  }, []);

  const sendInvoice = async (request: Record<string, unknown>) =>
    write.submit(request, (operationId) => invoicesApi.create(cloud, request, operationId), {
      failure: (failure) => t("create.unconfirmed", { message: errorMessage(failure) }),
      blocked: t("create.blocked"),
    }, () => void load());

  const makePdf = async (id: InvoiceId) => {
    try {
      await invoicesApi.generatePdf(cloud, id);
      bumpDomains("invoices");
    } catch (failure) {
      pdfFailure(String(id), errorMessage(failure));
    }
  };

  const create = async () => {
    if (!draft) return;
    const { totalCents } = draftTotals(draft.items, draft.taxRateBp, settings?.smallBusiness ?? false);
    const invalid = draftValidationError(draft, totalCents, t);
    if (invalid) {
      setError(invalid);
      return;
    }
    const created = await sendInvoice(invoiceRequest(draft, buyer, cloud));
    if (!created) return;
    setDraft(null);
    setBuyer(emptyBuyerFields);
    bumpDomains(draft.payoutId !== null ? ["invoices", "payouts"] : "invoices");
    await makePdf(created.id);
  };

  // Every new draft starts empty: nothing of the last invoice (its delivery date least of all)
  // may slip onto the next one.
  const startDraft = () => {
    setBuyer(emptyBuyerFields);
    setDraft(emptyDraft(settings));
  };

  const retry = async (request: Record<string, unknown>) => {
    const created = await sendInvoice(request);
    if (created) bumpDomains("invoices");
  };

  const chosenInvoice = chosen === null ? null : (invoices.find((invoice) => String(invoice.id) === String(chosen)) ?? null);
  const insight = invoiceInsight(invoices, t);

  return (
    <ModuleWorkspace
      page={pageDefinitions.invoices}
      accent="payouts"
      title={t("title")}
      subtitle={t("subtitle")}
      badge={cloud ? <Badge tone="accent">{t("cloudBadge")}</Badge> : undefined}
      insight={<InsightCard accent="payouts" metrics={insight.metrics} recommendation={insight.recommendation} />}
    >
      {error && (
        <p className="mv-alert mv-alert--error mv-module-section--full" role="alert">
          {error}
        </p>
      )}
      {draft && (
        <DraftCard
          title={draft.payoutId !== null ? t("draft.fromPayout", { payoutId: draft.payoutId }) : t("draft.title")}
          draft={draft}
          buyer={buyer}
          smallBusiness={settings?.smallBusiness ?? false}
          defaultRateBp={settings?.defaultTaxRateBp ?? 1900}
          busy={write.busy}
          onDraft={setDraft}
          onBuyer={setBuyer}
          onCreate={() => void create()}
          onCancel={() => setDraft(null)}
        />
      )}
      {(intent.unresolved.length > 0 || write.unsettled) && (
        <ModuleSection title={t("attempts.title")} span="full">
          <AttemptList
            namespace="invoices"
            texts="attempts"
            intent={intent}
            unsettled={write.unsettled}
            summary={invoiceAttemptSummary}
            readBack={(stored) => readBackInvoiceRequest(stored, cloud)}
            onRetry={(request) => void retry(request)}
            onFinishUnsettled={() => void write.finishUnsettled()}
            onFound={() => bumpDomains("invoices")}
            onError={setError}
            busy={write.busy}
          />
        </ModuleSection>
      )}
      <ModuleSection
        title={t("list.title")}
        hint={t("list.hint")}
        span="full"
        action={
          cloud && !draft ? (
            <Button variant="primary" onClick={startDraft}>
              {t("draft.newInvoice")}
            </Button>
          ) : undefined
        }
      >
        {signedOut && <SignedOutNotice />}
        {(!signedOut || invoices.length > 0) && (
          <InvoiceList
            invoices={invoices}
            cloud={cloud}
            xrechnung={xrechnung}
            pdfFailures={pdfFailures}
            onPdfFailure={pdfFailure}
            onPayments={(invoice) => setChosen(invoice.id)}
            onError={setError}
          />
        )}
      </ModuleSection>
      {settings && (
        <SettingsCard
          settings={settings}
          onSaved={(saved) => {
            setSettings(saved);
            xrechnung.clear();
          }}
        />
      )}
      {chosenInvoice && (
        <PaymentPanel key={String(chosenInvoice.id)} invoice={chosenInvoice} cloud={cloud} signedIn={signedIn} onClose={() => setChosen(null)} onError={setError} />
      )}
    </ModuleWorkspace>
  );
}
