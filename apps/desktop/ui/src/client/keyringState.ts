import { create } from "zustand";
import { bumpDomains } from "../refresh/domainStore";
import { useSessionStore } from "./sessionStore";
import { listen } from "./transport";

// Sent by the back end when its keyring changes state: it waits for an unlock it asked for (told
// again every few seconds while it waits), it can be used again, or it cannot.
export const keyringStateEvent = "mirevast://keyring-state";

export interface KeyringStateMessage {
  state: "usable" | "unreachable" | "locked" | "waiting";
  message: string | null;
}

interface KeyringWait {
  // The back end's text while it waits for the unlock, else null.
  waiting: string | null;
  heardAt: number;
}

export const useKeyringWait = create<KeyringWait>()(() => ({ waiting: null, heardAt: 0 }));

// A wait told for the last time this long ago is over, even when its end was not heard.
export const waitHeardForMs = 10_000;

// A keyring that can be used again after it could not: the session and the settings it left
// unknown are read anew.
export function followKeyringState(): () => void {
  return listen<KeyringStateMessage>(keyringStateEvent, ({ state, message }) => {
    useKeyringWait.setState({ waiting: state === "waiting" ? (message ?? "") : null, heardAt: Date.now() });
    if (state === "usable") {
      void useSessionStore.getState().recheckSession();
      bumpDomains("settings");
    }
  });
}
