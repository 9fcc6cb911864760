import { useEffect, useState } from "react";
import { useRequestGuard } from "../../../refresh/useRequestGuard";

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
// every request takes a new ticket and only the latest answer is shown.
export function usePagedList<Q, T>(
  query: Q,
  pageSize: number,
  fetchPage: (query: Q, limit: number, offset: number) => Promise<Page<T>>,
  reloadKey: number,
): PagedList<T> {
  const queryKey = JSON.stringify(query);
  const [position, setPosition] = useState({ queryKey, offset: 0 });
  const offset = position.queryKey === queryKey ? position.offset : 0;
  const [attempt, setAttempt] = useState(0);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<unknown>(null);
  const [page, setPage] = useState<Page<T> | null>(null);
  const begin = useRequestGuard();

  useEffect(() => {
    const current = begin();
    setLoading(true);
    setError(null);
    fetchPage(query, pageSize, offset).then(
      (answer) => {
        if (!current()) return;
        setPage(answer);
        setLoading(false);
      },
      (failure) => {
        if (!current()) return;
        setError(failure);
        setLoading(false);
      },
    );
    // The query is compared by its JSON; the fetcher is the caller's fixed function.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [queryKey, offset, pageSize, reloadKey, attempt, begin]);

  const moveTo = (to: number) => setPosition({ queryKey, offset: to });
  return {
    loading,
    error,
    page,
    offset,
    pageSize,
    previous: () => moveTo(Math.max(0, offset - pageSize)),
    next: () => moveTo(offset + pageSize),
    retry: () => setAttempt((n) => n + 1),
  };
}
