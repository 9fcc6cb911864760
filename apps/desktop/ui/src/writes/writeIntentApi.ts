import { invoke } from "../client/transport";

export type WriteKind = "payout" | "invoice" | "invoice_payment";

// A recorded intention to write, as the back end keeps it; `arguments` is the request as
// canonical JSON.
export interface WriteIntent {
  id: string;
  scope: string;
  kind: string;
  target: string;
  arguments: string;
  status: "pending" | "settled" | "refused";
  blocking: number;
  resultId: string | null;
  createdAt: string;
  resolvedAt: string | null;
  // Who began it: the owner here, or the agent in a run (never blocking).
  origin?: "owner" | "agent";
}

export interface OpenedIntent {
  // "done": this id's write landed already; `outstanding` is its settled intent.
  outcome: "started" | "resumed" | "blocked" | "done";
  id: string | null;
  scope: string;
  outstanding: WriteIntent | null;
}

export const writeIntentApi = {
  open: (id: string, kind: WriteKind, target: string, args: Record<string, unknown>) =>
    invoke<OpenedIntent>("open_write_intent", { id, kind, target, arguments: args }),
  settle: (id: string, resultId: string, scope: string) => invoke<null>("settle_write_intent", { id, resultId, scope }),
  refuse: (id: string, scope: string) => invoke<null>("refuse_write_intent", { id, scope }),
  supersede: (id: string, scope: string) => invoke<null>("supersede_write_intent", { id, scope }),
  findResult: (kind: WriteKind, id: string) => invoke<{ id: string | number } | null>("find_write_result", { kind, id }),
  reconcile: () => invoke<unknown>("reconcile_write_intents"),
  unresolved: (kind: WriteKind, target: string) =>
    invoke<WriteIntent[] | null>("unresolved_write_intent", { kind, target }),
};
