import { create } from "zustand";

// Which visit of a page the voice side's messages belong to. The frame raises it whenever the
// page changes; a message carries the visit it arose in. So a message stands on its own page
// while that page is rebuilt (a wider window moves the voice buttons), and on no page after.
interface PageVisitStore {
  visit: number;
  enterPage: () => void;
}

export const usePageVisitStore = create<PageVisitStore>()((set) => ({
  visit: 0,
  enterPage: () => set((s) => ({ visit: s.visit + 1 })),
}));

export const currentPageVisit = () => usePageVisitStore.getState().visit;
