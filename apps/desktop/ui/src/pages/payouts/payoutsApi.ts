import { invoke } from "../../client/transport";
import { pageOrEmpty, type ListPage, type ListWindow } from "../../components/paging/usePagedQuery";
import { inRange } from "./periodRanges";
import type { Payout, PayoutId, PayoutRequest, PayoutSuggestion, PeriodAnalytics, PeriodRanges } from "./payoutTypes";

const newestCounted = 1000;

// The page's commands with their cloud twins; `cloud` is the twin rule's answer for the session.
export const payoutsApi = {
  // One page of the payouts, newest first, with the count of all of them.
  page: async (cloud: boolean, window: ListWindow): Promise<ListPage<Payout>> =>
    cloud
      ? pageOrEmpty(await invoke<ListPage<Payout> | null>("list_cloud_payouts", { ...window }), window)
      : invoke<ListPage<Payout>>("list_payouts", { ...window }),
  // This month's payouts: the device lists the month; the cloud has no such list, so its
  // newest page (the longest a list answers) is counted, which a month rarely outgrows.
  monthEntries: async (cloud: boolean, ranges: PeriodRanges): Promise<number> => {
    if (!cloud) return (await invoke<Payout[]>("list_payouts_in_range", { from: ranges.currentFrom, to: ranges.currentTo })).length;
    const newest = await payoutsApi.page(true, { offset: 0, limit: newestCounted });
    return newest.items.filter((payout) => inRange(payout.occurredOn, ranges.currentFrom, ranges.currentTo)).length;
  },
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
