import { useCallback, useEffect, useState } from "react";
import type { Domains } from "../../refresh/domainStore";
import { useDomainQuery, type DomainQuery } from "../../refresh/useDomainQuery";

// Rows a long list shows at once: about what the window holds, so that a list of any length
// keeps a few hundred elements on the page.
export const listPageSize = 20;

export interface ListWindow {
  offset: number;
  limit: number;
}

// One page as the list commands answer it when given a window; `total` is null when the
// hosted backend did not count the rows.
export interface ListPage<T> {
  items: T[];
  total: number | null;
  offset: number;
  limit: number;
}

export interface PagedQuery<T> {
  query: DomainQuery<ListPage<T>>;
  rows: T[];
  pageSize: number;
  previous: () => void;
  next: () => void;
}

// One page of a back-end list, read again whenever its domains change. A new `read` (another
// filter, search or account) starts at the first page. A page left empty by a deletion moves
// back to the last page that still holds rows.
export function usePagedQuery<T>(
  domains: Domains,
  read: ((window: ListWindow) => Promise<ListPage<T>>) | null,
  pageSize = listPageSize,
): PagedQuery<T> {
  const [position, setPosition] = useState({ read, offset: 0 });
  const offset = position.read === read ? position.offset : 0;
  const readPage = useCallback(() => read!({ offset, limit: pageSize }), [read, offset, pageSize]);
  const query = useDomainQuery(domains, read === null ? null : readPage);
  const page = query.data;

  useEffect(() => {
    if (!page || page.items.length > 0 || offset === 0 || page.total === null) return;
    const last = Math.max(0, Math.ceil(page.total / pageSize) - 1) * pageSize;
    if (last < offset) setPosition({ read, offset: last });
  }, [page, offset, pageSize, read]);

  return {
    query,
    rows: page?.items ?? [],
    pageSize,
    previous: () => setPosition({ read, offset: Math.max(0, offset - pageSize) }),
    next: () => setPosition({ read, offset: offset + pageSize }),
  };
}

// A hosted list answers nothing once nobody is signed in any more: no rows.
export function pageOrEmpty<T>(page: ListPage<T> | null, window: ListWindow): ListPage<T> {
  return page ?? { items: [], total: 0, ...window };
}
