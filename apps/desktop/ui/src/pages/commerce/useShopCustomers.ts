import { useCallback, useEffect, useState } from "react";
import { errorMessage } from "../../client/errors";
import { commerceApi } from "./commerceApi";
import type { ShopCustomer } from "./commerceTypes";

// The connected shop's customers, read once the shop is known and again on request; a failed
// read is not repeated by itself.
export function useShopCustomers(connected: boolean) {
  const [customers, setCustomers] = useState<ShopCustomer[] | null>(null);
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const load = useCallback(async () => {
    setLoading(true);
    setError(null);
    try {
      setCustomers(await commerceApi.customers());
    } catch (failure) {
      setError(errorMessage(failure));
    } finally {
      setLoading(false);
    }
  }, []);
  const autoLoad = connected && customers === null && !loading && error === null;
  useEffect(() => {
    if (autoLoad) void load();
  }, [autoLoad, load]);

  return { customers, loading, error, load };
}

export type ShopCustomers = ReturnType<typeof useShopCustomers>;
