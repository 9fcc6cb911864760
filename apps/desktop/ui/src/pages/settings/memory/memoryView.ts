import type { BadgeTone } from "../../../components/Badge";
import type { Memory } from "../api";

// The ids that a newer memory of the list names as replaced (compared as text, since cloud ids
// are texts and local ids numbers).
export function supersededIds(memories: readonly Memory[]): Set<string> {
  return new Set(memories.flatMap((memory) => (memory.supersedesId === null ? [] : [String(memory.supersedesId)])));
}

export function memoryBadge(memory: Memory, superseded: boolean): { key: string; tone: BadgeTone } {
  if (superseded) return { key: "status.superseded", tone: "warning" };
  if (memory.validationStatus === "confirmed") return { key: "status.confirmed", tone: "success" };
  if (memory.validationStatus === "rejected") return { key: "status.rejected", tone: "error" };
  return { key: "status.pending", tone: "warning" };
}

const quoteLimit = 90;

// The content as the delete question quotes it.
export function quotedContent(content: string): string {
  const characters = Array.from(content);
  return characters.length > quoteLimit ? `${characters.slice(0, quoteLimit).join("")}…` : content;
}
