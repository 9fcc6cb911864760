import { useCallback, useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { isCloudActive } from "../../client/types";
import { useCloudSession } from "../../client/useCloudSession";
import { Badge } from "../../components/Badge";
import { Button } from "../../components/Button";
import { ModuleSection } from "../../components/ModuleSection";
import { SignInNotice } from "../../components/SignInNotice";
import { InsightCard } from "../../components/workspace/InsightCard";
import { ModuleWorkspace } from "../../components/workspace/ModuleWorkspace";
import { pageDefinitions } from "../../navigation/pageDefinitions";
import { bumpDomains } from "../../refresh/domainStore";
import { useDomainQuery } from "../../refresh/useDomainQuery";
import { DraftCard } from "./DraftCard";
import { draftTotals } from "./draftTotals";
import { draftValidationError } from "./draftValidation";
import { InvoiceAttempts } from "./InvoiceAttempts";
import { invoiceInsight } from "./invoiceInsight";
import { InvoiceList } from "./InvoiceList";
import { invoiceRequest } from "./invoiceRequest";
import { invoicesApi } from "./invoicesApi";
import type { InvoiceId } from "./invoiceTypes";
import { PaymentPanel } from "./PaymentPanel";
import { SettingsCard } from "./SettingsCard";
import { useInvoiceDraft } from "./useInvoiceDraft";
import { useInvoiceWrites } from "./useInvoiceWrites";
import { useXRechnung } from "./useXRechnung";
import "./invoices.css";
import { registerInvoicesTexts } from "./texts/registerInvoicesTexts";

registerInvoicesTexts();

// Invoices with their payments and documents, and the settings every invoice is written with.
// Creating an invoice and booking a payment are money writes: never booked twice.
export function InvoicesPage() {
  const { t } = useTranslation("invoices");
  const session = useCloudSession();
  const cloud = isCloudActive(session);
  const signedIn = session.authenticated;
  // Issuing needs the cloud account; without a cloud there is no sign-in to offer.
  const signedOut = !session.loading && session.cloudEnabled && !signedIn;
  const read = useCallback(async () => {
    const settings = await invoicesApi.getSettings();
    return { settings, invoices: await invoicesApi.list(cloud) };
  }, [cloud]);
  const loaded = useDomainQuery("invoices", session.loading ? null : read);
  const settings = loaded.data?.settings ?? null;
  const invoices = loaded.data?.invoices ?? [];
  const writes = useInvoiceWrites(cloud, signedIn, loaded.reload);
  const drafting = useInvoiceDraft(settings, writes.setError);
  const xrechnung = useXRechnung(invoices, !session.loading, writes.setError);
  const [chosen, setChosen] = useState<InvoiceId | null>(null);
  const [paymentsOpened, setPaymentsOpened] = useState(0);
  const { draft, buyer } = drafting;
  const error = writes.error ?? loaded.error;
  // The buttons that fail stand far below the error line (the draft's, a row's): what went wrong
  // is brought into view.
  const errorLine = useRef<HTMLParagraphElement>(null);
  useEffect(() => {
    if (error) errorLine.current?.scrollIntoView?.({ block: "nearest" });
  }, [error]);

  const create = async () => {
    if (!draft) return;
    const { totalCents } = draftTotals(draft.items, draft.taxRateBp, settings?.smallBusiness ?? false);
    const invalid = draftValidationError(draft, totalCents, t);
    if (invalid) {
      writes.setError(invalid);
      return;
    }
    const created = await writes.send(invoiceRequest(draft, buyer, cloud));
    if (!created) return;
    drafting.close();
    bumpDomains(draft.payoutId !== null ? ["invoices", "payouts"] : "invoices");
    await writes.makePdf(created.id);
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
        <p ref={errorLine} className="mv-alert mv-alert--error mv-module-section--full" role="alert">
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
          busy={writes.write.busy}
          onDraft={drafting.setDraft}
          onBuyer={drafting.setBuyer}
          onCreate={() => void create()}
          onCancel={() => drafting.setDraft(null)}
        />
      )}
      <InvoiceAttempts writes={writes} cloud={cloud} />
      <ModuleSection
        title={t("list.title")}
        hint={t("list.hint")}
        span="full"
        action={
          cloud && !draft ? (
            <Button variant="primary" onClick={drafting.start}>
              {t("draft.newInvoice")}
            </Button>
          ) : undefined
        }
      >
        {signedOut && <SignInNotice title={t("signedOut.title")} body={t("signedOut.body")} signIn={t("signedOut.signIn")} />}
        {(!signedOut || invoices.length > 0) && (
          <InvoiceList
            invoices={invoices}
            cloud={cloud}
            xrechnung={xrechnung}
            pdfFailures={writes.pdfFailures}
            onPdfFailure={writes.pdfFailure}
            onPayments={(invoice) => {
              setChosen(invoice.id);
              setPaymentsOpened((count) => count + 1);
            }}
            onError={writes.setError}
          />
        )}
      </ModuleSection>
      {settings && (
        <SettingsCard
          settings={settings}
          onSaved={(saved) => {
            if (loaded.data) loaded.set({ ...loaded.data, settings: saved });
            xrechnung.clear();
          }}
        />
      )}
      {chosenInvoice && (
        <PaymentPanel key={String(chosenInvoice.id)} invoice={chosenInvoice} opened={paymentsOpened} cloud={cloud} signedIn={signedIn} onClose={() => setChosen(null)} onError={writes.setError} />
      )}
    </ModuleWorkspace>
  );
}
