import { useEffect, useState } from "react";
import { useKeyringWait, waitHeardForMs } from "../client/keyringState";

// While the back end waits for the keyring's unlock, every page says so above everything, the
// starting frame too: the work it waits for goes on once the keyring is unlocked.
export function KeyringWaitNotice() {
  const { waiting, heardAt } = useKeyringWait();
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    if (waiting === null) return;
    const timer = window.setInterval(() => setNow(Date.now()), 1000);
    return () => window.clearInterval(timer);
  }, [waiting]);
  if (waiting === null || Math.max(now, heardAt) - heardAt > waitHeardForMs) return null;
  return (
    <p className="mv-keyring-wait" role="status">
      {waiting}
    </p>
  );
}
