import { invoke } from "../../client/transport";
import type { Draft, InvoiceId, InvoiceSettings, ListedInvoice, Payment, XRechnungIssue } from "./invoiceTypes";

// The page's commands, each with its cloud twin where one exists; `cloud` is the twin rule's
// answer for the session.
export const invoicesApi = {
  getSettings: () => invoke<InvoiceSettings>("get_invoice_settings"),
  saveSettings: (settings: InvoiceSettings) => invoke<null>("save_invoice_settings", { settings }),
  list: (cloud: boolean) =>
    cloud
      ? invoke<ListedInvoice[] | null>("list_cloud_invoices_with_payments").then((list) => list ?? [])
      : invoke<ListedInvoice[]>("list_invoices_with_payments"),
  payments: (cloud: boolean, invoiceId: InvoiceId) =>
    cloud
      ? invoke<Payment[]>("list_cloud_invoice_payments", { invoiceId: String(invoiceId) })
      : invoke<Payment[]>("list_invoice_payments", { invoiceId: Number(invoiceId) }),
  create: (cloud: boolean, request: Record<string, unknown>, agentOperationId: string) =>
    invoke<{ id: InvoiceId }>(cloud ? "create_cloud_invoice" : "create_invoice", { ...request, agentOperationId }),
  // The draft for a local payout, as the payouts page hands it over.
  draftFromPayout: (payoutId: InvoiceId) => invoke<Draft>("draft_invoice_from_payout", { payoutId: Number(payoutId) }),
  generatePdf: (cloud: boolean, invoiceId: InvoiceId) =>
    cloud
      ? invoke<string>("generate_cloud_invoice_pdf", { invoiceId: String(invoiceId) })
      : invoke<string>("generate_invoice_pdf", { invoiceId: Number(invoiceId) }),
  // The invoice's own id: a number locally, a text in the cloud account.
  xrechnungReadiness: (invoiceId: InvoiceId) => invoke<XRechnungIssue[]>("check_xrechnung_readiness", { invoiceId }),
  generateXRechnung: (invoiceId: InvoiceId) => invoke<string>("generate_invoice_xrechnung", { invoiceId }),
  recordPayment: (cloud: boolean, request: PaymentRequest, agentOperationId: string) =>
    cloud
      ? invoke<Payment>("record_cloud_invoice_payment", { ...request, agentOperationId })
      : invoke<Payment>("record_invoice_payment", { ...request, invoiceId: Number(request.invoiceId), agentOperationId }),
  deletePayment: (cloud: boolean, paymentId: InvoiceId) =>
    cloud
      ? invoke<null>("delete_cloud_invoice_payment", { paymentId: String(paymentId), confirm: true })
      : invoke<null>("delete_invoice_payment", { paymentId: Number(paymentId), confirm: true }),
  openPath: (path: string) => invoke<null>("plugin:opener|open_path", { path }),
  revealPath: (path: string) => invoke<null>("plugin:opener|reveal_item_in_dir", { path }),
};

export interface PaymentRequest {
  invoiceId: string;
  paidOn: string;
  amountCents: number;
  method: string;
  note: string | null;
  [member: string]: unknown;
}
