import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { listen } from "../../../client/transport";

interface StateEvent {
  type: "state_changed" | "transition_rejected";
  to?: string;
}

// Heard wake words show as the dialog state the listener moves to: once idle, once while the
// assistant speaks.
const heardStates = new Set(["wake_detected", "barge_in_detected"]);

// While the wake word is on: when the listener last heard it, so the user can try it out.
export function WakeWordTest() {
  const { t } = useTranslation("settingsVoice");
  const [heardAt, setHeardAt] = useState<Date | null>(null);
  useEffect(
    () =>
      listen<StateEvent>("voice-dialog-state-changed", (event) => {
        if (event.type === "state_changed" && event.to && heardStates.has(event.to)) setHeardAt(new Date());
      }),
    [],
  );
  return (
    <div className="mv-settings-field" role="status">
      <span>{t("wake.test")}</span>
      <span>
        {heardAt
          ? t("wake.testHeard", { time: heardAt.toLocaleTimeString("de-DE") })
          : t("wake.testWaiting")}
      </span>
    </div>
  );
}
