import { useCallback, useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage, isUnconfirmedWrite } from "../../client/errors";
import { bumpDomains } from "../../refresh/domainStore";
import { useDomainQuery } from "../../refresh/useDomainQuery";
import { commerceApi } from "./commerceApi";
import type { NewSubscription, Subscription } from "./commerceTypes";

// The subscriptions kept by hand with their monthly recurring revenue, and the writes on them.
// A write whose answer was lost may still have created the row: the list is read again before
// its error is shown.
export function useSubscriptions(cloud: boolean, ready: boolean) {
  const { t } = useTranslation("commerce");
  const read = useCallback(async () => {
    // No figure is better than a wrong one; the subscriptions say why.
    const [list, mrr] = await Promise.all([commerceApi.list(cloud), commerceApi.mrr(cloud).catch(() => null)]);
    return { list, mrr };
  }, [cloud]);
  const query = useDomainQuery("commerce", ready ? read : null);
  const [writeError, setWriteError] = useState<string | null>(null);

  const write = async (action: () => Promise<unknown>) => {
    setWriteError(null);
    try {
      await action();
      bumpDomains("commerce");
    } catch (failure) {
      await query.reload();
      setWriteError(isUnconfirmedWrite(failure) ? t("subscriptions.unconfirmed") : errorMessage(failure));
      throw failure;
    }
  };

  return {
    subscriptions: query.data?.list ?? [],
    mrr: query.data?.mrr ?? null,
    writeError,
    create: (input: NewSubscription) => write(() => commerceApi.create(cloud, input)),
    toggle: (subscription: Subscription) =>
      write(() => commerceApi.setStatus(cloud, subscription.id, subscription.status === "active" ? "paused" : "active")).catch(() => undefined),
    remove: (subscription: Subscription) => write(() => commerceApi.remove(cloud, subscription.id)).catch(() => undefined),
  };
}
