import type { WriteIntent } from "../writes/writeIntentApi";

// The back end's write intents in memory, as open_write_intent and its siblings keep them, so
// that a page test drives the whole protocol. `written` answers find_write_result and
// reconcile_write_intents: the record a write with that operation id made, if any.
export function fakeWriteIntents(scope = "local", written: (kind: string, id: string) => string | null = () => null) {
  const intents: WriteIntent[] = [];
  const canonical = (value: unknown): string =>
    JSON.stringify(value, (_key, member) =>
      member && typeof member === "object" && !Array.isArray(member)
        ? Object.fromEntries(Object.entries(member).sort(([a], [b]) => a.localeCompare(b)))
        : member,
    );
  const resolve = (id: string, status: WriteIntent["status"], resultId: string | null = null) => {
    const intent = intents.find((candidate) => candidate.id === id);
    if (intent) Object.assign(intent, { status, resultId, resolvedAt: "2026-12-17 10:00:00" });
    return null;
  };
  const pending = (kind: unknown, target: unknown) =>
    intents.filter((intent) => intent.status === "pending" && intent.kind === kind && intent.target === target);

  return {
    intents,
    answers: {
      open_write_intent: ({ id, kind, target, arguments: args }: Record<string, unknown>) => {
        const text = canonical(args);
        const same = pending(kind, target).find((intent) => intent.blocking !== 0);
        if (same && same.arguments === text) return { outcome: "resumed", id: same.id, scope, outstanding: same };
        if (same) return { outcome: "blocked", id: null, scope, outstanding: same };
        intents.push({
          id: String(id),
          scope,
          kind: String(kind),
          target: String(target),
          arguments: text,
          status: "pending",
          blocking: 1,
          resultId: null,
          createdAt: "2026-12-17 09:30:00",
          resolvedAt: null,
        });
        return { outcome: "started", id, scope, outstanding: null };
      },
      settle_write_intent: ({ id, resultId }: Record<string, unknown>) => resolve(String(id), "settled", String(resultId)),
      refuse_write_intent: ({ id }: Record<string, unknown>) => resolve(String(id), "refused"),
      supersede_write_intent: ({ id }: Record<string, unknown>) => {
        const intent = intents.find((candidate) => candidate.id === id);
        if (intent) intent.blocking = 0;
        return null;
      },
      find_write_result: ({ kind, id }: Record<string, unknown>) => {
        const found = written(String(kind), String(id));
        return found === null ? null : { id: found };
      },
      reconcile_write_intents: () => {
        for (const intent of intents.filter((candidate) => candidate.status === "pending")) {
          const found = written(intent.kind, intent.id);
          if (found !== null) resolve(intent.id, "settled", found);
        }
        return { settled: 0, stillOpen: 0 };
      },
      unresolved_write_intent: ({ kind, target }: Record<string, unknown>) => pending(kind, target).map((intent) => ({ ...intent })),
    },
  };
}
