import { useEffect } from "react";
import { create } from "zustand";
import { listen } from "../client/transport";
import { bumpDomains, domainNames } from "./domainStore";

// Sent by the back end when the cloud answers again after it could not be reached.
export const cloudReachableEvent = "mirevast://cloud-reachable";

// Whether a read found the cloud unreachable and it has not answered since: the frame says so,
// and views that wait on it say that they wait rather than that they load.
export const useCloudAwayStore = create<{ away: boolean }>()(() => ({ away: false }));

export const useCloudAway = () => useCloudAwayStore((s) => s.away);

export function noteCloudAway(): void {
  if (!useCloudAwayStore.getState().away) useCloudAwayStore.setState({ away: true });
}

// The cloud answers again: every view reads at once instead of at its next try.
export function noteCloudBack(): void {
  if (!useCloudAwayStore.getState().away) return;
  useCloudAwayStore.setState({ away: false });
  bumpDomains(domainNames);
}

// The frame follows the back end's word that the cloud is back.
export function useCloudReachableEvent(): void {
  useEffect(() => listen(cloudReachableEvent, noteCloudBack), []);
}
