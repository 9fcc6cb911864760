// A payout as the lists answer it: the local id is a number, the cloud account's a text.
export type PayoutId = number | string;

export interface Payout {
  id: PayoutId;
  occurredOn: string;
  amountCents: number;
  currency: string;
  description: string;
  source: string;
  invoiceId: PayoutId | null;
}

export interface PeriodAnalytics {
  currentTotalCents: number;
  previousTotalCents: number;
  absoluteChangeCents: number;
  percentageChange: number | null;
}

export interface PeriodRanges {
  currentFrom: string;
  currentTo: string;
  previousFrom: string;
  previousTo: string;
}

// What the assistant proposes from a sentence.
export interface PayoutSuggestion {
  occurredOn: string;
  amountCents: number;
  currency: string;
  description: string;
}

export interface PayoutRequest {
  occurredOn: string;
  amountCents: number;
  currency: string;
  customerReference: string | null;
  description: string;
  [member: string]: unknown;
}
