import { useEffect } from "react";
import { asList, useDomainStore, type Domains } from "./domainStore";

const retryDelaysMs = [2000, 5000, 15000, 30000];

export const retryDelay = (failures: number) =>
  retryDelaysMs[Math.min(failures, retryDelaysMs.length) - 1];

// Runs the loader on mount and whenever one of its domains or the account changes; a loader
// that answers false or throws is tried again, ever more slowly, until it succeeds.
export function useDomainReload(domains: Domains, loader: () => Promise<unknown>): void {
  const list = asList(domains);
  const revisionSum = useDomainStore((s) => list.reduce((sum, name) => sum + s.revisions[name], 0));
  const epoch = useDomainStore((s) => s.accountEpoch);

  useEffect(() => {
    let ended = false;
    let failures = 0;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const attempt = async () => {
      let done: boolean;
      try {
        done = (await loader()) !== false;
      } catch {
        done = false;
      }
      if (ended || done) return;
      failures += 1;
      timer = setTimeout(attempt, retryDelay(failures));
    };
    void attempt();
    return () => {
      ended = true;
      clearTimeout(timer);
    };
  }, [revisionSum, epoch, loader]);
}
