import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "../../../components/Button";
import { keyCombination } from "./keyCombination";

// A button that shows the key and, once pressed, records the next key press.
export function PushToTalkKey({ value, onChange }: { value: string; onChange: (key: string) => void }) {
  const { t } = useTranslation("settingsVoice");
  const [recording, setRecording] = useState(false);

  useEffect(() => {
    if (!recording) return;
    const onKeyDown = (event: KeyboardEvent) => {
      event.preventDefault();
      event.stopPropagation();
      const combination = keyCombination(event);
      if (combination === null) return;
      setRecording(false);
      onChange(combination);
    };
    window.addEventListener("keydown", onKeyDown, true);
    return () => window.removeEventListener("keydown", onKeyDown, true);
  }, [recording, onChange]);

  return (
    <div className="mv-settings-row">
      <span className="mv-toggle-row__label">{t("input.pushToTalk")}</span>
      <Button aria-pressed={recording} onClick={() => setRecording(true)}>
        {recording ? t("input.pressKey") : value}
      </Button>
    </div>
  );
}
