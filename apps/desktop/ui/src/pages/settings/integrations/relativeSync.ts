// How long ago a connection was last synchronised, in whole units rounded down. The back end
// writes SQLite's "YYYY-MM-DD HH:MM:SS", which is UTC without saying so.
export interface RelativeTime {
  key: "justNow" | "minutes" | "hours" | "day" | "days";
  count: number;
}

export function parseSyncTime(text: string): number {
  return Date.parse(text.includes("T") ? text : `${text.replace(" ", "T")}Z`);
}

export function relativeSync(text: string, now: number = Date.now()): RelativeTime | null {
  const then = parseSyncTime(text);
  if (Number.isNaN(then)) return null;
  const minutes = Math.floor(Math.max(0, now - then) / 60_000);
  if (minutes < 1) return { key: "justNow", count: 0 };
  if (minutes < 60) return { key: "minutes", count: minutes };
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return { key: "hours", count: hours };
  const days = Math.floor(hours / 24);
  return days === 1 ? { key: "day", count: 1 } : { key: "days", count: days };
}
