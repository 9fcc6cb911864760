import { useCallback, useRef, useState } from "react";
import { errorMessage, isCloudUnreachable } from "../client/errors";
import { noteCloudAway, noteCloudBack } from "./cloudAway";
import type { Domains } from "./domainStore";
import { useDomainReload } from "./useDomainReload";
import { useRequestGuard } from "./useRequestGuard";

export interface DomainQuery<T> {
  // The last answer; it stays while a later read fails.
  data: T | null;
  // The last read's failure as the user reads it, until an answer comes.
  error: string | null;
  // No read has answered or failed yet.
  loading: boolean;
  // A read is under way.
  pending: boolean;
  // Reads again at once; true when the read answered (or was overtaken by a later one).
  reload: () => Promise<boolean>;
  // What the view itself knows changed (a write's answer, say), shown instead of the last
  // failure until the next answer; a read under way began before it, so it is asked again.
  set: (data: T) => void;
}

type Shown<T> = Pick<DomainQuery<T>, "data" | "error" | "loading" | "pending">;

export interface QueryOptions {
  // False: a failed read waits for the next change or for `reload` (a view's "try again").
  retry?: boolean;
}

// The one read a view shows: on mount, whenever one of its domains or the account changes, and
// again, ever more slowly, while it fails. An answer that arrives after a later read began, or
// for another account, is dropped. A `read` of null waits (until the session is known, say);
// a new `read` reads again. A read that found the cloud unreachable tells the frame, and its
// first answer after that tells every other view to read at once.
export function useDomainQuery<T>(domains: Domains, read: (() => Promise<T>) | null, { retry = true }: QueryOptions = {}): DomainQuery<T> {
  const [shown, setShown] = useState<Shown<T>>({ data: null, error: null, loading: true, pending: false });
  const guard = useRequestGuard();
  const waitedOnCloud = useRef(false);
  const underWay = useRef(false);
  const reload = useCallback(async () => {
    if (read === null) return true;
    const current = guard();
    underWay.current = true;
    setShown((before) => ({ ...before, pending: true }));
    try {
      const data = await read();
      if (!current()) return true;
      underWay.current = false;
      setShown({ data, error: null, loading: false, pending: false });
      if (waitedOnCloud.current) noteCloudBack();
      waitedOnCloud.current = false;
      return true;
    } catch (failure) {
      if (!current()) return true;
      underWay.current = false;
      setShown((before) => ({ ...before, error: errorMessage(failure), loading: false, pending: false }));
      waitedOnCloud.current = isCloudUnreachable(failure);
      if (waitedOnCloud.current) noteCloudAway();
      return false;
    }
  }, [read, guard]);
  const readOnChange = useCallback(async () => (await reload()) || !retry, [reload, retry]);
  useDomainReload(domains, readOnChange);
  const set = useCallback(
    (data: T) => {
      setShown((before) => ({ ...before, data, error: null }));
      if (underWay.current) void reload();
    },
    [reload],
  );
  return { ...shown, reload, set };
}
