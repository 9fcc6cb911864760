import { useCallback, useRef, useState } from "react";
import { errorMessage } from "../../client/errors";
import { bumpDomains, type DomainName } from "../../refresh/domainStore";

// A setting shown changed at once and then saved: success bumps the data domain, failure puts
// the previous value back and keeps the error's text for display.
export interface OptimisticSetting<T> {
  value: T | null;
  setValue: (value: T | null) => void;
  change: (next: T) => Promise<boolean>;
  error: string | null;
}

export function useOptimisticSetting<T>(
  save: (value: T) => Promise<unknown>,
  domain: DomainName = "settings",
): OptimisticSetting<T> {
  const [value, setShown] = useState<T | null>(null);
  const [error, setError] = useState<string | null>(null);
  const latest = useRef<T | null>(null);

  const setValue = useCallback((next: T | null) => {
    latest.current = next;
    setShown(next);
  }, []);

  const change = useCallback(
    async (next: T): Promise<boolean> => {
      const previous = latest.current;
      setValue(next);
      setError(null);
      try {
        await save(next);
        bumpDomains(domain);
        return true;
      } catch (failure) {
        setValue(previous);
        setError(errorMessage(failure));
        return false;
      }
    },
    [save, domain, setValue],
  );

  return { value, setValue, change, error };
}
