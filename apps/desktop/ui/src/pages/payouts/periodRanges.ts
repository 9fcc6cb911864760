import { todayIso } from "../../texts/todayIso";
import type { PeriodRanges } from "./payoutTypes";

// This local calendar month and the one before, each from its first to its last day.
export function monthRanges(now = new Date()): PeriodRanges {
  const day = (year: number, month: number, date: number) => todayIso(new Date(year, month, date));
  const year = now.getFullYear();
  const month = now.getMonth();
  return {
    currentFrom: day(year, month, 1),
    currentTo: day(year, month + 1, 0),
    previousFrom: day(year, month - 1, 1),
    previousTo: day(year, month, 0),
  };
}

// Whether a "YYYY-MM-DD" day lies in the range, both ends included.
export const inRange = (day: string, from: string, to: string) => day >= from && day <= to;
