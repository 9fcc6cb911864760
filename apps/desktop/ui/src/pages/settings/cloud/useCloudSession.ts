import { useCallback, useEffect } from "react";
import { api } from "../../../client/api";
import { useSessionStore } from "../../../client/sessionStore";
import type { CloudSessionStatus } from "../../../client/types";
import { useDomainQuery } from "../../../refresh/useDomainQuery";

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
  const { data: status, error, reload, set } = useDomainQuery([], api.getCloudSessionStatus, { retry: false });
  useEffect(() => {
    if (status !== null) useSessionStore.getState().takeSessionStatus(status);
  }, [status]);
  const read = useCallback(async () => void (await reload()), [reload]);
  const take = useCallback(
    (next: CloudSessionStatus) => {
      set(next);
      useSessionStore.getState().takeSessionStatus(next);
    },
    [set],
  );
  return { status, error, read, take };
}
