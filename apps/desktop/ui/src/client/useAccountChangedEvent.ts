import { useEffect } from "react";
import { useSessionStore } from "./sessionStore";
import { listen } from "./transport";

// Sent by the back end whenever the account in use changes, wherever that happened: another tab,
// the settings, the browser's sign-in link, a session the cloud ended.
export const accountChangedEvent = "mirevast://account-changed";

// The frame reads the session again, which moves every view and the chat to the account now in
// use.
export function useAccountChangedEvent(): void {
  useEffect(() => listen(accountChangedEvent, () => void useSessionStore.getState().recheckSession()), []);
}
