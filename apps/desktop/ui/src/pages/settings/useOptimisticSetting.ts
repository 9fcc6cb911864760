import { useCallback, useRef, useState } from "react";
import { errorMessage } from "../../client/errors";
import { bumpDomains, type DomainName } from "../../refresh/domainStore";
import type { DomainQuery } from "../../refresh/useDomainQuery";

// A setting read through its query, shown changed at once and then saved: success bumps the data
// domain, failure puts the previous value back and keeps the error's text for display.
export interface OptimisticSetting<T> {
  value: T | null;
  change: (next: T) => Promise<boolean>;
  error: string | null;
  // Why the setting could not be read.
  loadError: string | null;
}

export function useOptimisticSetting<T>(
  query: DomainQuery<T>,
  save: (value: T) => Promise<unknown>,
  domain: DomainName = "settings",
): OptimisticSetting<T> {
  const [error, setError] = useState<string | null>(null);
  const { data, set } = query;
  // What is shown now, a change not yet drawn included.
  const latest = useRef<T | null>(data);
  latest.current = data;

  const change = useCallback(
    async (next: T): Promise<boolean> => {
      const previous = latest.current;
      latest.current = next;
      set(next);
      setError(null);
      try {
        await save(next);
        bumpDomains(domain);
        return true;
      } catch (failure) {
        if (previous !== null) set(previous);
        latest.current = previous;
        setError(errorMessage(failure));
        return false;
      }
    },
    [save, domain, set],
  );

  return { value: data, change, error, loadError: query.error };
}
