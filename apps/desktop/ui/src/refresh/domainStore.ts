import { create } from "zustand";

export const domainNames = [
  "networking",
  "invoices",
  "payouts",
  "commerce",
  "banking",
  "trading",
  "growth",
  "ranking",
  "memory",
  "settings",
  "calendar",
  "appControl",
  "account",
  "goals",
  "documents",
] as const;

export type DomainName = (typeof domainNames)[number];
export type Domains = DomainName | readonly DomainName[];
type Revisions = Record<DomainName, number>;

interface DomainState {
  revisions: Revisions;
  accountId: string | null;
  accountEpoch: number;
  bump: (domains: Domains) => void;
  setAccount: (id: string | null) => void;
}

export const asList = (domains: Domains): readonly DomainName[] =>
  typeof domains === "string" ? [domains] : domains;

const zeroRevisions = () => Object.fromEntries(domainNames.map((name) => [name, 0])) as Revisions;

function raised(revisions: Revisions, domains: readonly DomainName[]): Revisions {
  const next = { ...revisions };
  for (const name of domains) next[name] += 1;
  return next;
}

export const useDomainStore = create<DomainState>()((set, get) => ({
  revisions: zeroRevisions(),
  accountId: null,
  accountEpoch: 0,
  bump: (domains) => {
    const list = asList(domains);
    if (list.length > 0) set({ revisions: raised(get().revisions, list) });
  },
  setAccount: (id) => {
    const { accountId, accountEpoch, revisions } = get();
    if (id === accountId) return;
    set({ accountId: id, accountEpoch: accountEpoch + 1, revisions: raised(revisions, domainNames) });
  },
}));

// Views call this after a successful write so every other view of those domains reloads.
export function bumpDomains(domains: Domains): void {
  useDomainStore.getState().bump(domains);
}

export const useDomainRevision = (domain: DomainName) => useDomainStore((s) => s.revisions[domain]);
export const useAccountEpoch = () => useDomainStore((s) => s.accountEpoch);
