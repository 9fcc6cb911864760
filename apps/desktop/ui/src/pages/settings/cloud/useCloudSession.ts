import { useCallback, useEffect, useState } from "react";
import { api } from "../../../client/api";
import { errorMessage } from "../../../client/errors";
import { useSessionStore } from "../../../client/sessionStore";
import type { CloudSessionStatus } from "../../../client/types";
import { useAccountEpoch } from "../../../refresh/domainStore";

export interface CloudSession {
  status: CloudSessionStatus | null;
  // The last read's failure; the status then stays the last known one.
  error: string | null;
  read: () => Promise<void>;
  take: (status: CloudSessionStatus) => void;
}

// Every status this card learns is handed to the frame's session store too; an account change
// made elsewhere makes it read again.
export function useCloudSession(): CloudSession {
  const [status, setStatus] = useState<CloudSessionStatus | null>(null);
  const [error, setError] = useState<string | null>(null);
  const take = useCallback((next: CloudSessionStatus) => {
    setStatus(next);
    setError(null);
    useSessionStore.getState().takeSessionStatus(next);
  }, []);
  const read = useCallback(async () => {
    try {
      take(await api.getCloudSessionStatus());
    } catch (failure) {
      setError(errorMessage(failure));
    }
  }, [take]);
  const epoch = useAccountEpoch();
  useEffect(() => {
    void read();
  }, [read, epoch]);
  return { status, error, read, take };
}
