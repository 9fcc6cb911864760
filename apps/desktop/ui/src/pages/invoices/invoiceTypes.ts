// The invoices page's records as the back end answers them. Local records carry integer ids,
// the cloud account's text ids.
export type InvoiceId = number | string;

export type PaymentState = "open" | "partially_paid" | "paid" | "overdue";

export interface ListedInvoice {
  id: InvoiceId;
  invoiceNumber: string;
  customerName: string;
  issuedOn: string;
  dueOn: string | null;
  totalCents: number;
  currency: string;
  paidCents: number;
  remainingCents: number;
  paymentState: PaymentState;
  pdfPath: string | null;
}

export interface DraftLine {
  description: string;
  quantity: number;
  unitPriceCents: number;
  taxRateBp: number | null;
  lineTotalCents?: number;
  key?: string;
}

export interface Draft {
  customerName: string;
  customerAddress: string;
  issuedOn: string;
  taxRateBp: number;
  items: DraftLine[];
  currency: string;
  payoutId: InvoiceId | null;
}

export interface Payment {
  id: InvoiceId;
  amountCents: number;
  paidOn: string;
  method: string;
  note: string | null;
}

export interface InvoiceSettings {
  issuerName: string;
  numberPrefix: string;
  issuerAddress: string;
  issuerPostalCode: string;
  issuerCity: string;
  issuerCountryCode: string;
  issuerTaxNumber: string;
  issuerVatId: string;
  defaultTaxRateBp: number;
  smallBusiness: boolean;
  issuerElectronicAddress: string;
  issuerContactName: string;
  issuerContactPhone: string;
  issuerContactEmail: string;
  bankIban: string;
  bankBic: string;
  paymentTermsDays: number;
  footerNote: string;
  [other: string]: unknown;
}

export interface XRechnungIssue {
  field: string;
  message: string;
  bt: string;
  rule: string | null;
}

export const taxRates = [1900, 700, 0] as const;
export const paymentMethods = ["bank_transfer", "cash", "card", "paypal", "other"] as const;

// The name a downloaded invoice file carries: the invoice's number, which may hold a slash.
export const invoiceFileName = (invoice: Pick<ListedInvoice, "invoiceNumber">, extension: "pdf" | "xml") =>
  `${invoice.invoiceNumber.replace(/[/\\]/g, "-")}.${extension}`;
