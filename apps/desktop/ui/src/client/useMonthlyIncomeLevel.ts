import { useCallback, useEffect } from "react";
import { create } from "zustand";
import { growthProgress, type GrowthProgress } from "../components/growthLevels";
import { useDomainReload } from "../refresh/useDomainReload";
import { useRequestGuard } from "../refresh/useRequestGuard";
import { api } from "./api";
import { isCloudActive } from "./types";

// The growth level of the last 30 days' income, loaded by the frame and read by every view
// that shows it.

interface IncomeLevelStore {
  progress: GrowthProgress | null;
  set: (progress: GrowthProgress) => void;
}

export const useIncomeLevelStore = create<IncomeLevelStore>()((set) => ({
  progress: null,
  set: (progress) => set({ progress }),
}));

export const useIncomeLevel = () => useIncomeLevelStore((s) => s.progress);

const periodMs = 900_000;
const day = (date: Date) =>
  `${date.getFullYear()}-${String(date.getMonth() + 1).padStart(2, "0")}-${String(date.getDate()).padStart(2, "0")}`;

// From the local day 30 × 24 hours ago to today.
export function last30Days(now = new Date()): { from: string; to: string } {
  return { from: day(new Date(now.getTime() - 30 * 24 * 3600 * 1000)), to: day(now) };
}

// The frame's loader: again when banking or growth data changed, and every 15 minutes.
export function useMonthlyIncomeLevel(): GrowthProgress | null {
  const guard = useRequestGuard();
  const load = useCallback(async () => {
    const current = guard();
    let answer: { incomeCents: number } | null = null;
    try {
      const session = await api.getCloudSessionStatus();
      const cloud = isCloudActive({ ...session, loading: false });
      answer = await api.incomeSummary(cloud, last30Days());
    } catch {
      answer = null;
    }
    if (!current()) return true;
    if (!answer) return false;
    useIncomeLevelStore.getState().set(growthProgress(answer.incomeCents));
    return true;
  }, [guard]);
  useDomainReload(["banking", "growth"], load);
  useEffect(() => {
    const timer = setInterval(() => void load(), periodMs);
    return () => clearInterval(timer);
  }, [load]);
  return useIncomeLevel();
}
