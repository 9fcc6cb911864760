import { useTranslation } from "react-i18next";
import { Button } from "../../../components/Button";
import { useTransientFlag } from "../useTransientFlag";

// A value to paste elsewhere, with a button that puts it on the clipboard.
export function CopyValue({ label, value }: { label: string; value: string }) {
  const { t } = useTranslation("settingsIntegrations");
  const copied = useTransientFlag(1500);
  const copy = () =>
    navigator.clipboard
      ?.writeText(value)
      .then(copied.show)
      .catch(() => undefined);
  return (
    <div className="mv-settings-field">
      <span>{label}</span>
      <div className="mv-settings-inline mv-trading-copy">
        <code>{value}</code>
        <Button onClick={() => void copy()}>{copied.shown ? t("copied") : t("copy")}</Button>
      </div>
    </div>
  );
}
