import { useEffect, useState } from "react";
import { errorMessage } from "../../../client/errors";
import { bumpDomains, type DomainName } from "../../../refresh/domainStore";

// What a connection card loads and runs: its data, loaded when the card mounts (and again when
// `key` changes; `first` sees that load alone, to fill the form), and its actions, one at a
// time, each followed by a reload and a bump of the card's data domains. A failure becomes the
// card's error text; the form keeps what was typed.
export function useConnectionCard<T, Busy extends string>(
  load: () => Promise<T>,
  key: unknown,
  domains: readonly DomainName[],
  first: (value: T) => void,
) {
  const [loaded, setLoaded] = useState<T | null>(null);
  const [busy, setBusy] = useState<Busy | null>(null);
  const [error, setError] = useState<string | null>(null);
  const reload = async () => setLoaded(await load());
  useEffect(() => {
    let live = true;
    load().then((next) => {
      if (!live) return;
      setLoaded(next);
      first(next);
    });
    return () => {
      live = false;
    };
    // The loader is the caller's; `key` says when to ask again.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [key]);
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
    await reload();
    bumpDomains(domains);
  };
  return { loaded, busy, error, run };
}
