import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { askForUnlock, useKeyringState, waitHeardForMs } from "../client/keyringState";
import { Button } from "../components/Button";

// While the back end waits for the keyring's unlock, every page says so above everything, the
// starting frame too: the work it waits for goes on once the keyring is unlocked. Once the user
// declined the unlock, the notice says that it stays locked and offers to ask again.
export function KeyringWaitNotice() {
  const { t } = useTranslation("shell");
  const { state, message, heardAt } = useKeyringState();
  const [now, setNow] = useState(() => Date.now());
  const [asking, setAsking] = useState(false);
  useEffect(() => {
    if (state !== "waiting") return;
    const timer = window.setInterval(() => setNow(Date.now()), 1000);
    return () => window.clearInterval(timer);
  }, [state]);
  useEffect(() => setAsking(false), [state, heardAt]);
  if (state === "declined") {
    return (
      <div className="mv-keyring-wait mv-keyring-wait--declined" role="status">
        <p className="mv-keyring-wait__text">{message}</p>
        <Button
          variant="primary"
          disabled={asking}
          onClick={() => {
            setAsking(true);
            void askForUnlock();
          }}
        >
          {t("keyring.unlock")}
        </Button>
      </div>
    );
  }
  if (state !== "waiting" || Math.max(now, heardAt) - heardAt > waitHeardForMs) return null;
  return (
    <p className="mv-keyring-wait" role="status">
      {message}
    </p>
  );
}
