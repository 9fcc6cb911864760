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
  unresolved: WriteIntent[];
  outstanding: WriteIntent | null;
}

// The front end's side of one kind of money write: the intent is opened before the write so that
// a lost answer or a second press resumes the same operation instead of writing twice. Intents
// belong to an account: without a session (`signedIn` false) nothing is asked, since every
// question would be refused.
export function useWriteIntent(kind: WriteKind, target: string, signedIn: boolean): WriteIntentHook {
  const [unresolved, setUnresolved] = useState<WriteIntent[]>([]);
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
      if (mounted.current && current()) void refresh().catch(() => undefined);
      if (answer.outcome === "blocked" && answer.outstanding) return { outcome: "blocked", outstanding: answer.outstanding };
      // A write that landed already is resumed: its operation id finds the row instead of booking.
      const resumed = answer.outcome === "resumed" || answer.outcome === "done";
      return { outcome: resumed ? "resumed" : "started", id: answer.id ?? "", scope: answer.scope };
    },
    [guard, kind, target, refresh],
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

  const outstanding = useMemo(() => unresolved.find((intent) => intent.blocking !== 0) ?? null, [unresolved]);
  return { begin, settled, refused, supersede, verify, refresh, unresolved, outstanding };
}
