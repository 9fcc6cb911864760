import type { EconomicEvent } from "./tradingTypes";

export const regions = ["asia", "europe", "america"] as const;
export type Region = (typeof regions)[number];

const aliases: Record<string, string> = { UK: "GB", EA: "EU", EMU: "EU" };

const members: Record<Region, string[]> = {
  asia: "JP CN AU NZ SG HK KR IN TW TH MY ID PH VN PK BD LK MO KZ MN AE SA IL QA KW BH OM".split(" "),
  europe:
    "EU DE FR IT ES NL BE AT PT IE FI GR LU CY MT SK SI EE LV LT HR GB CH SE NO DK IS PL CZ HU RO BG RS UA RU TR ZA EG NG MA KE".split(" "),
  america: "US CA MX BR AR CL CO PE UY VE CR DO PA EC".split(" "),
};

export function regionOf(country: string): Region | null {
  const code = country.trim().toUpperCase();
  const canonical = aliases[code] ?? code;
  return regions.find((region) => members[region].includes(canonical)) ?? null;
}

export interface RegionGroups {
  byRegion: Record<Region, EconomicEvent[]>;
  unassigned: EconomicEvent[];
}

// Each region's events earliest first; the rest apart, to be counted.
export function groupByRegion(events: EconomicEvent[]): RegionGroups {
  const byRegion: Record<Region, EconomicEvent[]> = { asia: [], europe: [], america: [] };
  const unassigned: EconomicEvent[] = [];
  for (const event of events) {
    const region = regionOf(event.country);
    (region ? byRegion[region] : unassigned).push(event);
  }
  for (const region of regions) byRegion[region].sort((a, b) => Date.parse(a.occurredAt) - Date.parse(b.occurredAt));
  return { byRegion, unassigned };
}

// The calendar's window: today's date and the date 36 hours from now, both local.
export function calendarWindow(now: Date): { from: Date; to: Date } {
  return { from: now, to: new Date(now.getTime() + 36 * 3600 * 1000) };
}
