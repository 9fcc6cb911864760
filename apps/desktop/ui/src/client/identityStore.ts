import { create } from "zustand";
import type { AiIdentity } from "./types";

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


// The name the user gave the assistant, or the product's own.
export const assistantNameOf = (identity: AiIdentity | null) => identity?.assistantName.trim() || "Mirevast";

export const useAssistantName = () => useIdentityStore((s) => assistantNameOf(s.identity));
