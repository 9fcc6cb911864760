import { create } from "zustand";
import type { AiIdentity } from "../client/types";

// The assistant identity for the whole run: null until loaded, and when it cannot be read (the
// frame then shows the default name and no setup wizard).
interface IdentityState {
  identity: AiIdentity | null;
  setIdentity: (identity: AiIdentity | null) => void;
}

export const useIdentityStore = create<IdentityState>()((set) => ({
  identity: null,
  setIdentity: (identity) => set({ identity }),
}));

