export type RankingPeriod = "current" | "alltime";
export type RankingVisibility = "public" | "anonymous" | "private";

export interface RankingSummary {
  rankedAccounts: number;
  countries: number;
  topLevel: number;
}

export interface RankingEntry {
  rank: number;
  alias: string | null;
  isAnonymous: boolean;
  countryCode: string | null;
  level: number;
  progressBand: number;
}

export interface RankingBoard {
  period: string;
  limit: number;
  offset: number;
  total: number;
  entries: RankingEntry[];
}

export interface RankingMe {
  period: string;
  rank: number | null;
  totalRanked: number;
  percentile: number | null;
  level: number;
  stageProgress: number | null;
  alias: string | null;
  countryCode: string | null;
  visibility: string;
  listed: boolean;
}

export interface BoardQuery {
  period: RankingPeriod;
  country: string | null;
  search: string | null;
  offset: number;
}

export interface ProfileChange {
  alias: string | null;
  countryCode: string | null;
  visibility: RankingVisibility | null;
}
