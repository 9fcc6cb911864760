import { create } from "zustand";
import { api } from "../client/api";
import type { RuntimeMode } from "../client/types";
import { useDomainStore } from "../refresh/domainStore";

interface SessionState {
  runtimeMode: RuntimeMode | null;
  email: string | null;
  displayName: string | null;
  booted: boolean;
  checkBootStatus: () => Promise<void>;
}

export const useSessionStore = create<SessionState>()((set) => ({
  runtimeMode: null,
  email: null,
  displayName: null,
  booted: false,
  // The frame opens whatever the answer; a failed check leaves the mode unknown.
  checkBootStatus: async () => {
    try {
      set({ runtimeMode: await api.getRuntimeMode() });
    } catch {
      // Nothing else changes.
    } finally {
      set({ booted: true });
    }
  },
}));

// A different signed-in account makes every loaded view reload for it.
export function followAccount(): () => void {
  return useSessionStore.subscribe((state, previous) => {
    if (state.email !== previous.email) useDomainStore.getState().setAccount(state.email);
  });
}
