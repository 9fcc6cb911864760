import { useCallback, useState } from "react";
import { useDomainQuery } from "../../../refresh/useDomainQuery";

export interface Page<T> {
  rows: T[];
  total: number;
}

export interface PagedList<T> {
  loading: boolean;
  error: unknown;
  page: Page<T> | null;
  offset: number;
  pageSize: number;
  previous: () => void;
  next: () => void;
  retry: () => void;
}

// One page of a server-side list. A new query (compared by its JSON) starts at the first page;
// only the latest answer is shown, and a failure waits for `retry`.
export function usePagedList<Q, T>(
  query: Q,
  pageSize: number,
  fetchPage: (query: Q, limit: number, offset: number) => Promise<Page<T>>,
  reloadKey: number,
): PagedList<T> {
  const queryKey = JSON.stringify(query);
  const [position, setPosition] = useState({ queryKey, offset: 0 });
  const offset = position.queryKey === queryKey ? position.offset : 0;
  const read = useCallback(
    () => fetchPage(query, pageSize, offset),
    // The query is compared by its JSON, the fetcher is the caller's fixed function, and
    // `reloadKey` is the caller's: a new read reads again.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [queryKey, offset, pageSize, reloadKey],
  );
  const list = useDomainQuery([], read, { retry: false });
  const loading = list.loading || list.pending;

  const moveTo = (to: number) => setPosition({ queryKey, offset: to });
  return {
    loading,
    error: loading ? null : list.error,
    page: list.data,
    offset,
    pageSize,
    previous: () => moveTo(Math.max(0, offset - pageSize)),
    next: () => moveTo(offset + pageSize),
    retry: () => void list.reload(),
  };
}
