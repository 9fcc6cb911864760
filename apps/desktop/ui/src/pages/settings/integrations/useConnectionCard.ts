import { useCallback, useEffect, useRef, useState } from "react";
import { errorMessage } from "../../../client/errors";
import { bumpDomains, type DomainName } from "../../../refresh/domainStore";
import { useDomainQuery } from "../../../refresh/useDomainQuery";

// What a connection card loads and runs: its data, read when the card mounts, when `key`
// changes and whenever its data domains change (`first` sees the first answer for a key alone,
// to fill what the form has not been given yet), and its actions, one at a time, each followed by a bump of the card's data
// domains, which reads the card again too. A failure becomes the card's error text; the form
// keeps what was typed.
export function useConnectionCard<T, Busy extends string>(
  load: () => Promise<T>,
  key: unknown,
  domains: readonly DomainName[],
  first: (value: T) => void,
) {
  // The loader is the caller's; `key` says when to ask again.
  // eslint-disable-next-line react-hooks/exhaustive-deps
  const read = useCallback(async () => ({ key, value: await load() }), [key]);
  const { data } = useDomainQuery(domains, read, { retry: false });
  const [busy, setBusy] = useState<Busy | null>(null);
  const [error, setError] = useState<string | null>(null);
  const filledFor = useRef<{ key: unknown } | null>(null);
  useEffect(() => {
    if (data === null || (filledFor.current !== null && filledFor.current.key === data.key)) return;
    filledFor.current = { key: data.key };
    first(data.value);
    // Only a new answer fills the form.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [data]);
  const run = async (kind: Busy, work: () => Promise<void>) => {
    setBusy(kind);
    setError(null);
    try {
      await work();
    } catch (failure) {
      setError(errorMessage(failure));
    } finally {
      setBusy(null);
    }
    bumpDomains(domains);
  };
  return { loaded: data?.value ?? null, busy, error, run };
}
