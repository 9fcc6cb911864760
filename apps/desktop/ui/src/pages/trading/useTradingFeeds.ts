import { useEffect, useState } from "react";
import { useDomainQuery } from "../../refresh/useDomainQuery";
import { todayIso } from "../../texts/todayIso";
import { calendarWindow } from "./calendarRegions";
import { tradingApi } from "./tradingApi";
import type { EconomicEvent, FootprintSnapshot, TimeframeBias } from "./tradingTypes";

const orderflowEveryMs = 30_000;
const calendarEveryMs = 300_000;

// Runs `load` now and then every `everyMs` until the page closes or its inputs change; `stale`
// tells a late answer of an earlier round apart.
function useRepeated(everyMs: number, load: (stale: () => boolean) => Promise<void>, inputs: unknown[]): void {
  useEffect(() => {
    let round = 0;
    const run = () => {
      round += 1;
      const mine = round;
      void load(() => mine !== round);
    };
    run();
    const timer = setInterval(run, everyMs);
    return () => {
      round += 1;
      clearInterval(timer);
    };
  }, inputs);
}

// The footprint and the multi-timeframe bias of the symbol, together; a failure is no data.
export function useOrderflow(symbol: string, timeframe: string) {
  const [snapshot, setSnapshot] = useState<FootprintSnapshot | null>(null);
  const [bias, setBias] = useState<TimeframeBias | null>(null);
  const [loading, setLoading] = useState(true);
  useRepeated(
    orderflowEveryMs,
    async (stale) => {
      const [footprint, timeframes] = await Promise.all([
        tradingApi.footprint(symbol, timeframe).catch(() => null),
        tradingApi.bias(symbol).catch(() => null),
      ]);
      if (stale()) return;
      setSnapshot(footprint);
      setBias(timeframes);
      setLoading(false);
    },
    [symbol, timeframe],
  );
  return { snapshot, bias, loading };
}

// The calendar's provider (again when settings change) and its next 36 hours now and every five minutes.
export function useEconomicCalendar() {
  const providerId = useDomainQuery("settings", tradingApi.newsSettings).data?.providerId ?? null;
  const [events, setEvents] = useState<EconomicEvent[]>([]);
  const [failed, setFailed] = useState(false);
  const [now, setNow] = useState(() => new Date());
  useRepeated(
    calendarEveryMs,
    async (stale) => {
      const at = new Date();
      const { from, to } = calendarWindow(at);
      try {
        const list = await tradingApi.events(todayIso(from), todayIso(to));
        if (stale()) return;
        setEvents(list);
        setFailed(false);
      } catch {
        if (stale()) return;
        setEvents([]);
        setFailed(true);
      }
      setNow(at);
    },
    [],
  );
  return { providerId, events, failed, now };
}
