import type { ContextEntry } from "../chatTypes";

// What the chat keeps in this browser across reloads: the conversation last open in each account,
// and the sources each answer was given (the stored messages carry only their text). Bounded to
// the newest answers; a browser without storage simply starts afresh.
const lastConversationKey = "mirevast.chat.last-conversation";
const contextKey = "mirevast.chat.answer-sources";
const keptAnswers = 300;

function read<T>(key: string): T | null {
  try {
    const text = localStorage.getItem(key);
    return text === null ? null : (JSON.parse(text) as T);
  } catch {
    return null;
  }
}

function write(key: string, value: unknown): void {
  try {
    if (value === null) localStorage.removeItem(key);
    else localStorage.setItem(key, JSON.stringify(value));
  } catch {
    // Full or refused storage: the chat works without it.
  }
}

const isId = (id: unknown): id is number => typeof id === "number" && Number.isInteger(id);

// Account scope to the conversation last open in it.
function rememberedByAccount(): Record<string, number> {
  const stored = read<unknown>(lastConversationKey);
  if (stored === null || typeof stored !== "object" || Array.isArray(stored)) return {};
  return Object.fromEntries(Object.entries(stored).filter(([, id]) => isId(id)));
}

export const rememberedConversation = (account: string): number | null => rememberedByAccount()[account] ?? null;

export function rememberConversation(account: string, id: number | null): void {
  const remembered = rememberedByAccount();
  if (id === null) delete remembered[account];
  else remembered[account] = id;
  write(lastConversationKey, remembered);
}

export function rememberedContext(): Record<number, ContextEntry[]> {
  const stored = read<unknown>(contextKey);
  return stored !== null && typeof stored === "object" && !Array.isArray(stored) ? (stored as Record<number, ContextEntry[]>) : {};
}

// Keeps the newest answers' sources; message ids grow, so the smallest go first.
export function rememberContext(context: Record<number, ContextEntry[]>): void {
  const ids = Object.keys(context)
    .map(Number)
    .sort((a, b) => b - a)
    .slice(0, keptAnswers);
  write(contextKey, Object.fromEntries(ids.map((id) => [id, context[id]])));
}
