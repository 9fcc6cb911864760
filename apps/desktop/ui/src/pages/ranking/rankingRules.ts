import { growthProgress, levelThresholdsCents, type GrowthProgress } from "../../components/growthLevels";

const topLevel = levelThresholdsCents.length;

// The badge of rank r among n listed accounts.
export type RankBadge = "first" | "top3" | "top10" | "top1Percent" | "top100";

export function rankBadge(rank: number, listed: number): RankBadge | null {
  if (rank === 1) return "first";
  if (listed > 3 && rank <= 3) return "top3";
  if (listed > 10 && rank <= 10) return "top10";
  if (listed >= 100 && rank <= Math.max(1, Math.ceil(listed / 100))) return "top1Percent";
  if (listed > 100 && rank <= 100) return "top100";
  return null;
}

// Two Latin letters as their regional-indicator pair; nothing for anything else.
export function countryFlag(code: string | null): string {
  if (!code || !/^[A-Za-z]{2}$/.test(code)) return "";
  return [...code.toUpperCase()].map((letter) => String.fromCodePoint(0x1f1e6 + letter.charCodeAt(0) - 65)).join("");
}

// "Top {percent} %": one decimal, at least 0.1; none without a rank or a board.
export function ownPercentile(rank: number | null, totalRanked: number): number | null {
  if (rank === null || totalRanked <= 0) return null;
  return Math.max(0.1, Math.round((rank / totalRanked) * 1000) / 10);
}

// The progress the crystal of an entry shows: a representative income inside its level.
export function representativeProgress(level: number, band: number): GrowthProgress {
  const clamped = Math.min(topLevel, Math.max(1, Math.trunc(level) || 1));
  const lower = levelThresholdsCents[clamped - 1];
  if (clamped === topLevel) return growthProgress(lower);
  const upper = levelThresholdsCents[clamped];
  const within = Math.min(0.995, Math.max(0, band));
  return growthProgress(Math.round(lower + within * (upper - lower)));
}

export const bandPercent = (band: number) => Math.round(Math.min(1, Math.max(0, band)) * 100);

// The page's first and last position and the total, for the paging line.
export function pageRange(offset: number, size: number, total: number): { from: number; to: number } {
  return { from: offset + 1, to: Math.min(offset + size, total) };
}

export const germanNumber = (value: number) => new Intl.NumberFormat("de-DE").format(value);
