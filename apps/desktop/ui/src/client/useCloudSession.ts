import { useEffect, useState } from "react";
import { useAccountEpoch } from "../refresh/domainStore";
import { api } from "./api";
import type { CloudSessionState } from "./types";

const checking: CloudSessionState = { cloudEnabled: false, authenticated: false, loading: true };
const unknown: CloudSessionState = { cloudEnabled: false, authenticated: false, loading: false };

// Asked when the view mounts and again whenever the account in use changes (views are mounted
// afresh on every navigation, and a view that has a cloud twin waits for this before it loads).
// Until the answer for the account now in use is in, it is still loading, so that no read goes
// to the twin of the account before. A failed read counts as no cloud.
export function useCloudSession(): CloudSessionState {
  const epoch = useAccountEpoch();
  const [read, setRead] = useState({ epoch, session: checking });
  useEffect(() => {
    let current = true;
    api.getCloudSessionStatus().then(
      (status) => current && setRead({ epoch, session: { cloudEnabled: status.cloudEnabled, authenticated: status.authenticated, loading: false } }),
      () => current && setRead({ epoch, session: unknown }),
    );
    return () => {
      current = false;
    };
  }, [epoch]);
  return read.epoch === epoch ? read.session : checking;
}
