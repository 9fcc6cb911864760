import { useTranslation } from "react-i18next";
import { Badge, type BadgeTone } from "../../components/Badge";
import { Button } from "../../components/Button";
import { EmptyState } from "../../components/EmptyState";
import { formatCents } from "../../texts/money";
import { formatIsoDate } from "./invoiceRequest";
import type { ListedInvoice, PaymentState } from "./invoiceTypes";
import { PdfAction } from "./PdfAction";
import type { XRechnungState } from "./useXRechnung";
import { issueText, XRechnungAction } from "./XRechnungAction";

const stateTones: Record<PaymentState, BadgeTone> = {
  open: "neutral",
  partially_paid: "warning",
  paid: "success",
  overdue: "error",
};

interface Props {
  invoices: ListedInvoice[];
  cloud: boolean;
  xrechnung: XRechnungState;
  pdfFailures: Record<string, string>;
  onPdfFailure: (id: string, text: string | null) => void;
  onPayments: (invoice: ListedInvoice) => void;
  onError: (text: string) => void;
}

function metaLine(invoice: ListedInvoice, t: (key: string, values?: Record<string, unknown>) => string): string {
  const money = (cents: number) => formatCents(cents, invoice.currency);
  const parts = [formatIsoDate(invoice.issuedOn)];
  if (invoice.dueOn) parts.push(t("list.due", { date: formatIsoDate(invoice.dueOn) }));
  if (invoice.paidCents > 0) parts.push(t("list.paid", { amount: money(invoice.paidCents) }));
  if (invoice.remainingCents > 0 && invoice.paidCents > 0) parts.push(t("list.remaining", { amount: money(invoice.remainingCents) }));
  return parts.join(" · ");
}

export function InvoiceList({ invoices, cloud, xrechnung, pdfFailures, onPdfFailure, onPayments, onError }: Props) {
  const { t } = useTranslation("invoices");
  if (invoices.length === 0) return <EmptyState title={t("list.empty")} body={t("list.emptyBody")} />;
  return (
    <ul className="mv-invoice-list">
      {invoices.map((invoice) => {
        const id = String(invoice.id);
        const issues = xrechnung.issues[id];
        const path = xrechnung.paths[id];
        return (
          <li key={id} className="mv-invoice-row" data-invoice={invoice.invoiceNumber}>
            <div className="mv-invoice-row__main">
              <div className="mv-invoice-row__title">
                <span>
                  {invoice.invoiceNumber} · {invoice.customerName}
                </span>
                <Badge tone={stateTones[invoice.paymentState] ?? "neutral"}>{t(`state.${invoice.paymentState}`)}</Badge>
              </div>
              <span className="mv-invoice-row__meta">{metaLine(invoice, t)}</span>
            </div>
            <span className="mv-invoice-row__total">{formatCents(invoice.totalCents, invoice.currency)}</span>
            <div className="mv-invoice-row__actions">
              <Button onClick={() => onPayments(invoice)}>{t("list.payments")}</Button>
              <PdfAction invoice={invoice} cloud={cloud} failure={pdfFailures[id] ?? null} onFailure={(text) => onPdfFailure(id, text)} />
              <XRechnungAction invoice={invoice} issues={issues} path={path} onGenerate={() => xrechnung.generate(invoice.id)} onError={onError} />
            </div>
            {!path && issues && issues.length > 0 && (
              <ul className="mv-invoice-row__issues">
                {issues.map((issue) => (
                  <li key={`${issue.field}-${issue.rule}`}>{issueText(issue)}</li>
                ))}
              </ul>
            )}
          </li>
        );
      })}
    </ul>
  );
}
