import { useTranslation } from "react-i18next";

export function FullscreenButton({ fullscreen, onToggle }: { fullscreen: boolean; onToggle: () => void }) {
  const { t } = useTranslation("shell");
  return (
    <button
      type="button"
      className="mv-fullscreen"
      title={t(fullscreen ? "fullscreen.exitTitle" : "fullscreen.enterTitle")}
      aria-pressed={fullscreen}
      onClick={onToggle}
    >
      <kbd className="mv-fullscreen__key">F11</kbd>
      <span>{t(fullscreen ? "fullscreen.exitLabel" : "fullscreen.enterLabel")}</span>
    </button>
  );
}
