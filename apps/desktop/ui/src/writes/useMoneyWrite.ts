import { useCallback, useRef, useState } from "react";
import { errorMessage, isUnconfirmedWrite, isWriteRefused } from "../client/errors";
import { useDomainStore } from "../refresh/domainStore";
import type { BeginAnswer, WriteIntentHook } from "./useWriteIntent";

// A write that happened but whose intent could not be settled: kept until settling succeeds,
// since until then the next write of the kind would be taken for a repetition of this one.
export interface UnsettledWrite {
  id: string;
  resultId: string;
  scope: string;
}

export interface MoneyWriteTexts {
  // The error line for a failure that is not a certain refusal.
  failure: (error: unknown) => string;
  // The error line when an earlier attempt with other data blocks this one; none clears it.
  blocked?: string;
}

export interface MoneyWrite {
  unconfirmed: boolean;
  busy: boolean;
  unsettled: UnsettledWrite | null;
  submit: <R extends { id: string | number }>(
    args: Record<string, unknown>,
    create: (operationId: string) => Promise<R>,
    texts: MoneyWriteTexts,
    reload?: () => void,
  ) => Promise<R | null>;
  finishUnsettled: () => Promise<void>;
  clear: () => void;
}

// The page's error line: a text, or null to clear it.
export type ErrorLine = (text: string | null) => void;

// A write whose outcome stayed open, kept so that sending the same request again carries the
// same operation id: the refresh after the failure may have found and settled the intent
// meanwhile, and a fresh intent would then book a second time.
interface OpenWrite {
  id: string;
  scope: string;
  request: string;
  epoch: number;
}

// The request as one text, its members in a fixed order.
const requestText = (args: Record<string, unknown>) =>
  JSON.stringify(args, (_key, member: unknown) =>
    member && typeof member === "object" && !Array.isArray(member)
      ? Object.fromEntries(Object.entries(member).sort(([a], [b]) => a.localeCompare(b)))
      : member,
  );

// The page's side of one money write: open the intent, write with its id as the operation id,
// then settle it, refuse it, or leave it pending when the outcome is unknown.
export function useMoneyWrite(intent: WriteIntentHook, setError: ErrorLine): MoneyWrite {
  const [unconfirmed, setUnconfirmed] = useState(false);
  const [running, setRunning] = useState(0);
  const [unsettled, setUnsettled] = useState<UnsettledWrite | null>(null);
  const open = useRef<OpenWrite | null>(null);

  // The open write this request repeats, unless it was passed over since or the account changed.
  const repeated = useCallback(
    (request: string): Extract<BeginAnswer, { id: string }> | null => {
      const kept = open.current;
      if (!kept || kept.request !== request || kept.epoch !== useDomainStore.getState().accountEpoch) return null;
      if (intent.unresolved.some((listed) => listed.id === kept.id && listed.blocking === 0)) return null;
      return { outcome: "resumed", id: kept.id, scope: kept.scope };
    },
    [intent.unresolved],
  );

  const submit = useCallback(
    async <R extends { id: string | number }>(
      args: Record<string, unknown>,
      create: (operationId: string) => Promise<R>,
      texts: MoneyWriteTexts,
      reload?: () => void,
    ): Promise<R | null> => {
      const request = requestText(args);
      // A repeat is held here; a new or resumed attempt by `begin`.
      let begun: BeginAnswer | null = repeated(request);
      if (begun) {
        intent.hold(begun.id);
      } else {
        try {
          begun = await intent.begin(args);
        } catch (failure) {
          setError(errorMessage(failure));
          return null;
        }
      }
      if (begun.outcome === "blocked") {
        setError(texts.blocked ?? null);
        setUnconfirmed(false);
        return null;
      }
      setRunning((count) => count + 1);
      try {
        const record = await create(begun.id);
        open.current = null;
        setError(null);
        setUnconfirmed(false);
        const kept = { id: begun.id, resultId: String(record.id), scope: begun.scope };
        await intent.settled(kept.id, kept.resultId, kept.scope).catch(() => setUnsettled(kept));
        return record;
      } catch (failure) {
        const refused = isWriteRefused(failure);
        setError(refused ? errorMessage(failure) : texts.failure(failure));
        setUnconfirmed(isUnconfirmedWrite(failure));
        open.current = refused ? null : { id: begun.id, scope: begun.scope, request, epoch: useDomainStore.getState().accountEpoch };
        if (refused) {
          await intent.refused(begun.id, begun.scope).catch(() => undefined);
        } else {
          await intent.refresh().catch(() => undefined);
          reload?.();
        }
        return null;
      } finally {
        intent.release(begun.id);
        setRunning((count) => count - 1);
      }
    },
    [intent, repeated, setError],
  );

  const finishUnsettled = useCallback(async () => {
    if (!unsettled) return;
    try {
      await intent.settled(unsettled.id, unsettled.resultId, unsettled.scope);
      setUnsettled(null);
    } catch (failure) {
      setError(errorMessage(failure));
    }
  }, [intent, unsettled, setError]);

  const clear = useCallback(() => {
    open.current = null;
    setError(null);
    setUnconfirmed(false);
  }, [setError]);

  return { unconfirmed, busy: running > 0, unsettled, submit, finishUnsettled, clear };
}
