import type { Conversation } from "../../client/chatTypes";

// The history panel's day groups. A stored time without "T" is the database's UTC form
// "YYYY-MM-DD HH:MM:SS"; the day difference is counted between local midnights.

export type DayGroup = "today" | "yesterday" | "previous7" | "older";
export const dayGroups: readonly DayGroup[] = ["today", "yesterday", "previous7", "older"];

const dayMs = 86_400_000;

export function parseUpdatedAt(text: string): Date {
  return new Date(text.includes("T") ? text : `${text.replace(" ", "T")}Z`);
}

const localMidnight = (date: Date) => new Date(date.getFullYear(), date.getMonth(), date.getDate()).getTime();

export function dayGroupOf(updatedAt: string, now: Date): DayGroup {
  const date = parseUpdatedAt(updatedAt);
  if (Number.isNaN(date.getTime())) return "older";
  const days = Math.round((localMidnight(now) - localMidnight(date)) / dayMs);
  if (days <= 0) return "today";
  if (days === 1) return "yesterday";
  if (days <= 7) return "previous7";
  return "older";
}

// Groups in their fixed order, empty ones left out; inside a group the back end's order stays.
export function groupConversations(conversations: readonly Conversation[], now: Date) {
  return dayGroups
    .map((group) => ({ group, conversations: conversations.filter((c) => dayGroupOf(c.updatedAt, now) === group) }))
    .filter((entry) => entry.conversations.length > 0);
}
