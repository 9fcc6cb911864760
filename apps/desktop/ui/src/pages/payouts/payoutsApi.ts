import { invoke } from "../../client/transport";
import type { Payout, PayoutId, PayoutRequest, PayoutSuggestion, PeriodAnalytics, PeriodRanges } from "./payoutTypes";

// The page's commands with their cloud twins; `cloud` is the twin rule's answer for the session.
export const payoutsApi = {
  list: (cloud: boolean) =>
    cloud ? invoke<Payout[] | null>("list_cloud_payouts").then((list) => list ?? []) : invoke<Payout[]>("list_payouts"),
  analytics: (cloud: boolean, ranges: PeriodRanges) =>
    invoke<PeriodAnalytics | null>(cloud ? "cloud_payout_period_analytics" : "payout_period_analytics", { ...ranges }),
  create: (cloud: boolean, request: PayoutRequest, agentOperationId: string) =>
    invoke<Payout>(cloud ? "create_cloud_payout" : "create_payout", { ...request, agentOperationId }),
  update: (id: PayoutId, occurredOn: string, amountCents: number, description: string) =>
    invoke<Payout>("update_payout", { id: Number(id), occurredOn, amountCents, description }),
  remove: (cloud: boolean, id: PayoutId) =>
    cloud
      ? invoke<null>("delete_cloud_payout", { id: String(id), confirm: true })
      : invoke<null>("delete_payout", { id: Number(id), confirm: true }),
  suggest: (text: string) => invoke<PayoutSuggestion>("draft_payout_from_text", { text }),
};
