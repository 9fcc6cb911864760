import type { TFunction } from "i18next";
import type { MetricReadoutProps } from "../../components/workspace/MetricReadout";
import { formatCents } from "../../texts/money";
import type { ListedInvoice } from "./invoiceTypes";

export function invoiceInsight(invoices: readonly ListedInvoice[], t: TFunction<"invoices">): { metrics: MetricReadoutProps[]; recommendation: string } {
  const withPdf = invoices.filter((invoice) => invoice.pdfPath).length;
  const sum = invoices.reduce((total, invoice) => total + invoice.totalCents, 0);
  const metrics = [
    { label: t("insight.count"), value: invoices.length },
    { label: t("insight.withPdf"), value: withPdf },
    { label: t("insight.sum"), value: invoices.length === 0 ? "—" : formatCents(sum, invoices[0].currency) },
  ];
  const missing = invoices.length - withPdf;
  const recommendation =
    invoices.length === 0
      ? t("insight.none")
      : missing > 0
        ? t("insight.missingPdf", { count: missing })
        : t("insight.allPdf", { count: invoices.length });
  return { metrics, recommendation };
}
