import { invoke } from "../../../client/transport";

// A pattern the assistant noticed about the owner, and why it thinks so.
export interface Learning {
  id: number;
  sourceClass: string;
  status: string;
  subject: string;
  proposal: string;
  evidenceCount: number;
}

export interface LearningEvidence {
  id: number;
  observedAt: string;
  sourceClass: string;
  observed: string;
}

export const learnedApi = {
  list: () => invoke<Learning[]>("list_learning"),
  evidence: (id: number) => invoke<{ evidence: LearningEvidence[] }>("learning_evidence", { id }),
  confirm: (id: number) => invoke<unknown>("confirm_learning", { id }),
  reject: (id: number) => invoke<unknown>("reject_learning", { id }),
  forget: (id: number) => invoke<unknown>("forget_learning", { id }),
};

export type Decision = "confirm" | "reject" | "forget";

// Which decisions a pattern still offers: confirmed and rejected ones cannot be confirmed again,
// a rejected one cannot be rejected again, and only a confirmed one can be forgotten.
export function decisionsFor(status: string): Decision[] {
  const offered: Decision[] = [];
  if (status !== "confirmed" && status !== "rejected") offered.push("confirm");
  if (status !== "rejected") offered.push("reject");
  if (status === "confirmed") offered.push("forget");
  return offered;
}
