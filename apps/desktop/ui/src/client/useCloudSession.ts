import { useEffect, useState } from "react";
import { api } from "./api";
import type { CloudSessionState } from "./types";

const checking: CloudSessionState = { cloudEnabled: false, authenticated: false, loading: true };
const unknown: CloudSessionState = { cloudEnabled: false, authenticated: false, loading: false };

// Asked once per mount: views are mounted afresh on every navigation, and a view that has a
// cloud twin waits for this before it loads. A failed read counts as no cloud.
export function useCloudSession(): CloudSessionState {
  const [session, setSession] = useState(checking);
  useEffect(() => {
    let current = true;
    api.getCloudSessionStatus().then(
      (status) => current && setSession({ cloudEnabled: status.cloudEnabled, authenticated: status.authenticated, loading: false }),
      () => current && setSession(unknown),
    );
    return () => {
      current = false;
    };
  }, []);
  return session;
}
