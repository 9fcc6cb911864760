import { create } from "zustand";
import { useDomainStore } from "../refresh/domainStore";
import { api } from "./api";
import { errorMessage, isKeyringUnreachable, isKeyringUnusable } from "./errors";
import { accountScopeOf, useChatStore } from "./chat/chatStore";
import type { CloudSessionStatus, RuntimeMode } from "./types";

// Whether this browser holds a session that was not signed out since: losing it is worth a
// warning, signing out is not. Without storage the warning shows whenever the session is gone.
const sessionExpectedKey = "mirevast.cloud-signed-in-before";

export function sessionExpected(): boolean {
  try {
    return localStorage.getItem(sessionExpectedKey) === "1";
  } catch {
    return true;
  }
}

function expectSession(expected: boolean): void {
  try {
    if (expected) localStorage.setItem(sessionExpectedKey, "1");
    else localStorage.removeItem(sessionExpectedKey);
  } catch {
    // See above.
  }
}

// A status that names a session makes losing it later worth the warning.
export function noteSessionStatus(status: CloudSessionStatus): void {
  if (status.authenticated) expectSession(true);
}

interface SessionState {
  runtimeMode: RuntimeMode | null;
  email: string | null;
  displayName: string | null;
  // Why the session could not be read from the keyring, and whether it could not be reached or
  // refused: who is signed in is then unknown.
  keyringTrouble: { text: string; unreachable: boolean } | null;
  booted: boolean;
  checkBootStatus: () => Promise<void>;
  // Every read of the cloud session hands the signed-in address over here.
  takeSessionStatus: (status: CloudSessionStatus) => void;
  // Reads the session again where a failure suggests it ended, or the back end says the account
  // changed; a failed read changes nothing, and of reads that overlap the last one begun wins.
  recheckSession: () => Promise<void>;
  logout: () => Promise<void>;
}

let sessionReads = 0;

// A keyring that cannot be read leaves the signed-in account unknown, not absent.
function noteKeyringTrouble(error: unknown): void {
  if (isKeyringUnusable(error)) {
    useSessionStore.setState({ keyringTrouble: { text: errorMessage(error), unreachable: isKeyringUnreachable(error) } });
  }
}

export const useSessionStore = create<SessionState>()((set, get) => ({
  runtimeMode: null,
  email: null,
  displayName: null,
  keyringTrouble: null,
  booted: false,
  // The frame opens whatever the answers; when either call fails nothing else changes.
  checkBootStatus: async () => {
    try {
      const [runtimeMode, status] = await Promise.all([api.getRuntimeMode(), api.getCloudSessionStatus()]);
      noteSessionStatus(status);
      set(status.authenticated && status.email ? { runtimeMode, email: status.email } : { runtimeMode });
    } catch (error) {
      // Nothing else changes.
      noteKeyringTrouble(error);
    } finally {
      set({ booted: true });
    }
  },
  takeSessionStatus: (status) => {
    noteSessionStatus(status);
    set({ email: status.authenticated ? (status.email ?? null) : null, keyringTrouble: null });
  },
  recheckSession: async () => {
    const read = ++sessionReads;
    const status = await api.getCloudSessionStatus().catch((error: unknown) => {
      if (read === sessionReads) noteKeyringTrouble(error);
      return null;
    });
    if (status && read === sessionReads) get().takeSessionStatus(status);
  },
  // The account is forgotten here even when the back end could not sign out.
  logout: async () => {
    try {
      await api.cloudLogout();
    } catch {
      // Ignored.
    }
    expectSession(false);
    set({ email: null, displayName: null });
  },
}));

// A different signed-in account makes every loaded view reload for it, and the chat start
// afresh in it.
export function followAccount(): () => void {
  return useSessionStore.subscribe((state, previous) => {
    if (state.email === previous.email) return;
    useDomainStore.getState().setAccount(state.email);
    useChatStore.getState().switchAccount(accountScopeOf(state.email));
  });
}
