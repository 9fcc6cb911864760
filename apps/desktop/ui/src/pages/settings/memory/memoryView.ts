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

// Where a memory came from, by the text keys of its words (a tag's colon would read as a
// namespace in a key); a source the list does not know is shown as it is.
const sourceKeys: Record<string, string> = {
  manual: "manual",
  explicit: "explicit",
  "chat:explicit": "chatExplicit",
  "chat:candidate": "chatCandidate",
  "chat:correction": "chatCorrection",
  "chat:autonomous": "chatAutonomous",
  local_migration: "localMigration",
  learning_confirmed: "learningConfirmed",
};

export function sourceName(source: string, t: (key: string) => string): string {
  const key = sourceKeys[source];
  return key ? t(`sources.${key}`) : source;
}

const quoteLimit = 90;

// The content as the delete question quotes it.
export function quotedContent(content: string): string {
  const characters = Array.from(content);
  return characters.length > quoteLimit ? `${characters.slice(0, quoteLimit).join("")}…` : content;
}
