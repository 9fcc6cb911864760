import { create } from "zustand";
import { bumpDomains } from "../refresh/domainStore";
import { api } from "./api";
import { useSessionStore } from "./sessionStore";
import { listen } from "./transport";
import type { KeyringStateMessage, KeyringStateName } from "./types";

// Sent by the back end when its keyring changes state: it waits for an unlock it asked for (told
// again every few seconds while it waits), the user declined the unlock (nothing asks again until
// the user does), it can be used again, or it cannot.
export const keyringStateEvent = "mirevast://keyring-state";

interface KeyringNotice {
  // The back end's text while it waits for the unlock, or while the declined unlock holds.
  state: KeyringStateName;
  message: string | null;
  heardAt: number;
}

export const useKeyringState = create<KeyringNotice>()(() => ({ state: "usable", message: null, heardAt: 0 }));

// A wait told for the last time this long ago is over, even when its end was not heard.
export const waitHeardForMs = 10_000;

let heardSinceAsked = false;

// The back end tells a state when it changes: "usable" is a keyring that can be used again after
// it could not, and the session and the settings it left unknown are read anew.
function take({ state, message }: KeyringStateMessage): void {
  useKeyringState.setState({ state, message, heardAt: Date.now() });
  if (state === "usable") {
    void useSessionStore.getState().recheckSession();
    bumpDomains("settings");
  }
}

// Every page follows the keyring's state as it changes, and a page opened meanwhile asks for the
// state it missed: a declined unlock is told only once.
export function followKeyringState(): () => void {
  heardSinceAsked = false;
  const stop = listen<KeyringStateMessage>(keyringStateEvent, (message) => {
    heardSinceAsked = true;
    take(message);
  });
  api.getKeyringState().then(
    (message) => {
      if (!heardSinceAsked && message.state !== "usable") take(message);
    },
    () => {},
  );
  return stop;
}

// The notice's "Entsperren": the keyring's own dialog is asked for again; what follows comes as
// its states.
export function askForUnlock(): Promise<void> {
  return api.unlockKeyring().then(
    () => {},
    () => {},
  );
}
