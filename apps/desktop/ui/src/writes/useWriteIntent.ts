import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { useDomainReload } from "../refresh/useDomainReload";
import { useRequestGuard } from "../refresh/useRequestGuard";
import { newIntentId } from "./intentId";
import { writeIntentApi, type WriteIntent, type WriteKind } from "./writeIntentApi";

export type BeginAnswer =
  | { outcome: "blocked"; outstanding: WriteIntent }
  | { outcome: "started" | "resumed"; id: string; scope: string };

export interface WriteIntentHook {
  begin: (args: Record<string, unknown>) => Promise<BeginAnswer>;
  settled: (id: string, resultId: string, scope: string) => Promise<void>;
  refused: (id: string, scope: string) => Promise<void>;
  supersede: (id: string, scope: string) => Promise<void>;
  verify: (id: string) => Promise<string | null>;
  refresh: () => Promise<boolean>;
  // A request of this page waits on the attempt (`begin` holds a started one) until `release`.
  hold: (id: string) => void;
  release: (id: string) => void;
  // The attempts whose outcome is open and that no request of this page waits on: only these are
  // unclear. One on its way is being booked, and offering to book it again would book twice.
  unresolved: WriteIntent[];
  // Those a request of this page waits on.
  booking: WriteIntent[];
  outstanding: WriteIntent | null;
}

// The front end's side of one kind of money write: the intent is opened before the write so that
// a lost answer or a second press resumes the same operation instead of writing twice. Intents
// belong to an account: without a session (`signedIn` false) nothing is asked, since every
// question would be refused.
export function useWriteIntent(kind: WriteKind, target: string, signedIn: boolean): WriteIntentHook {
  const [listed, setUnresolved] = useState<WriteIntent[]>([]);
  // The ids this page's requests wait on, each with the number of requests.
  const [held, setHeld] = useState<Readonly<Record<string, number>>>({});
  const hold = useCallback((id: string) => setHeld((now) => ({ ...now, [id]: (now[id] ?? 0) + 1 })), []);
  const release = useCallback(
    (id: string) =>
      setHeld(({ [id]: count = 0, ...rest }) => (count > 1 ? { ...rest, [id]: count - 1 } : rest)),
    [],
  );
  const guard = useRequestGuard();
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const refresh = useCallback(async () => {
    const current = guard();
    if (!signedIn) {
      if (mounted.current) setUnresolved([]);
      return true;
    }
    await writeIntentApi.reconcile().catch(() => undefined);
    let list: WriteIntent[] | null;
    try {
      list = await writeIntentApi.unresolved(kind, target);
    } catch {
      if (mounted.current && current()) setUnresolved([]);
      return false;
    }
    if (mounted.current && current()) setUnresolved(list ?? []);
    return true;
  }, [guard, kind, target, signedIn]);

  useDomainReload("account", refresh);

  const begin = useCallback(
    async (args: Record<string, unknown>): Promise<BeginAnswer> => {
      const current = guard();
      const answer = await writeIntentApi.open(newIntentId(), kind, target, args);
      const blocked = answer.outcome === "blocked" && answer.outstanding;
      // Held before the list is read again, which already holds the attempt: the caller writes
      // with it next and releases it once that request has its answer.
      if (!blocked) hold(answer.id ?? "");
      if (mounted.current && current()) void refresh().catch(() => undefined);
      if (blocked) return { outcome: "blocked", outstanding: answer.outstanding! };
      // A write that landed already is resumed: its operation id finds the row instead of booking.
      const resumed = answer.outcome === "resumed" || answer.outcome === "done";
      return { outcome: resumed ? "resumed" : "started", id: answer.id ?? "", scope: answer.scope };
    },
    [guard, kind, target, refresh, hold],
  );

  const afterwards = useCallback(
    (call: () => Promise<unknown>) => async () => {
      await call();
      await refresh();
    },
    [refresh],
  );

  const settled = useCallback(
    (id: string, resultId: string, scope: string) => afterwards(() => writeIntentApi.settle(id, resultId, scope))(),
    [afterwards],
  );
  const refused = useCallback((id: string, scope: string) => afterwards(() => writeIntentApi.refuse(id, scope))(), [afterwards]);
  const supersede = useCallback(
    (id: string, scope: string) => afterwards(() => writeIntentApi.supersede(id, scope))(),
    [afterwards],
  );
  const verify = useCallback(
    async (id: string) => {
      const found = await writeIntentApi.findResult(kind, id);
      return found ? String(found.id) : null;
    },
    [kind],
  );

  const unresolved = useMemo(() => listed.filter((intent) => !(intent.id in held)), [listed, held]);
  const booking = useMemo(() => listed.filter((intent) => intent.id in held), [listed, held]);
  const outstanding = useMemo(() => unresolved.find((intent) => intent.blocking !== 0) ?? null, [unresolved]);
  return { begin, settled, refused, supersede, verify, refresh, hold, release, unresolved, booking, outstanding };
}
