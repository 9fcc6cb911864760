import { useCallback, useEffect, useState } from "react";
import { useDomainQuery } from "../../refresh/useDomainQuery";
import { rankingApi } from "./rankingApi";
import type { RankingPeriod } from "./rankingTypes";

const searchDelayMs = 250;
export const blankToNull = (text: string) => (text.trim() === "" ? null : text.trim());

// The board's filters and the page of it they select, with the account's own placement for
// the period. The search is asked once the typing pauses; every new filter starts at the top.
export function useRankingBoard(signedIn: boolean) {
  const [period, setPeriod] = useState<RankingPeriod>("current");
  const [countryText, setCountryText] = useState("");
  const [searchText, setSearchText] = useState("");
  const [search, setSearch] = useState<string | null>(null);
  const [offset, setOffset] = useState(0);
  const country = blankToNull(countryText)?.toUpperCase() ?? null;

  useEffect(() => {
    const wanted = blankToNull(searchText);
    if (wanted === search) return;
    const timer = setTimeout(() => {
      setSearch(wanted);
      setOffset(0);
    }, searchDelayMs);
    return () => clearTimeout(timer);
  }, [searchText, search]);

  const read = useCallback(async () => {
    const [page, own] = await Promise.all([rankingApi.board({ period, country, search, offset }), rankingApi.me(period)]);
    return { page, own };
  }, [period, country, search, offset]);
  const board = useDomainQuery(["ranking", "growth"], signedIn ? read : null);

  return {
    board,
    period,
    choosePeriod: (chosen: RankingPeriod) => {
      setPeriod(chosen);
      setOffset(0);
    },
    countryText,
    setCountryText: (text: string) => {
      setCountryText(text);
      setOffset(0);
    },
    searchText,
    setSearchText,
    offset,
    setOffset,
    filtered: search !== null || country !== null,
  };
}

export type RankingBoardView = ReturnType<typeof useRankingBoard>;
