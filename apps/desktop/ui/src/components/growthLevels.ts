export const levelThresholdsCents = [
  0, 100_000, 250_000, 500_000, 750_000, 1_000_000, 1_500_000, 2_500_000, 5_000_000, 10_000_000,
  25_000_000,
] as const;

export const levelNames = [
  "Grundstein",
  "Awakening",
  "Formation",
  "Resonance",
  "Refined",
  "Ascension",
  "Elite",
  "Mastery",
  "Dominance",
  "Apex",
  "Mirevast",
] as const;

const topLevel = levelThresholdsCents.length;

export interface GrowthProgress {
  stage: number;
  isElite: boolean;
  formingStage: number | null;
  currentThresholdCents: number;
  nextThresholdCents: number | null;
  stageProgress: number;
  overallProgress: number;
  monthlyRevenueCents: number;
}

export interface CrystalCut {
  ladder: number;
  grind: number;
  cycle: number;
  polish: number;
  working: number;
}

const clamp = (value: number, low: number, high: number) => Math.min(high, Math.max(low, value));
const clampLevel = (level: number) => clamp(Math.trunc(level) || 1, 1, topLevel);

export function levelName(level: number): string {
  return levelNames[clampLevel(level) - 1];
}

export function levelLine(level: number): string {
  const n = clampLevel(level);
  return n === topLevel ? "Level 11 · MIREVAST" : `Level ${n} · ${levelName(n)}`;
}

export function growthProgress(incomeCents: number): GrowthProgress {
  const amount = Math.max(0, incomeCents);
  let reached = 0;
  while (reached < topLevel && levelThresholdsCents[reached] <= amount) reached += 1;
  if (reached === topLevel) {
    return {
      stage: topLevel,
      isElite: true,
      formingStage: null,
      currentThresholdCents: levelThresholdsCents[topLevel - 1],
      nextThresholdCents: null,
      stageProgress: 1,
      overallProgress: 1,
      monthlyRevenueCents: amount,
    };
  }
  const lower = levelThresholdsCents[reached - 1];
  const upper = levelThresholdsCents[reached];
  const stageProgress = clamp((amount - lower) / (upper - lower), 0, 1);
  return {
    stage: reached,
    isElite: false,
    formingStage: reached + 1,
    currentThresholdCents: lower,
    nextThresholdCents: upper,
    stageProgress,
    overallProgress: (reached - 1 + stageProgress) / 10,
    monthlyRevenueCents: amount,
  };
}

export function crystalCut(progress: GrowthProgress): CrystalCut {
  const ladder = clamp(progress.overallProgress, 0, 1);
  const grind = progress.isElite ? 1 : clamp(progress.stageProgress, 0, 1);
  const polish = grind * grind * (3 - 2 * grind);
  const cycle = progress.isElite ? 0 : 0.35 + 0.65 * (1 - ladder) ** 1.2;
  return { ladder, grind, cycle, polish, working: cycle * Math.sin(Math.PI * polish) };
}
