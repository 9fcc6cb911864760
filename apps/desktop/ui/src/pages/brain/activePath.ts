import type { ContextEntry } from "../../client/chatTypes";

// The modules the assistant drew on in its newest answer that names any: the highest message
// id with context chips. Empty when no answer had any.
export function activePathModules(contextByMessageId: Record<number, ContextEntry[]>): string[] {
  let newest = -Infinity;
  for (const [id, entries] of Object.entries(contextByMessageId)) {
    if (entries.length > 0 && Number(id) > newest) newest = Number(id);
  }
  return newest === -Infinity ? [] : contextByMessageId[newest].map((entry) => entry.module);
}
