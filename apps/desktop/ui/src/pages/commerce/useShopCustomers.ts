import { useDomainQuery } from "../../refresh/useDomainQuery";
import { commerceApi } from "./commerceApi";

// The connected shop's customers, read once the shop is known, when the shop changes and again
// on request; a failed read is not repeated by itself, and is not shown while it is asked again.
export function useShopCustomers(connected: boolean) {
  const query = useDomainQuery("commerce", connected ? commerceApi.customers : null, { retry: false });
  return { customers: query.data, loading: query.pending, error: query.pending ? null : query.error, load: query.reload };
}

export type ShopCustomers = ReturnType<typeof useShopCustomers>;
