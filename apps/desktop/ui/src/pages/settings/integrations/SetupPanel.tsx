import { useTranslation } from "react-i18next";
import { CopyValue } from "./CopyValue";
import type { SetupInfo } from "./tradingApi";

// What to do in TradingView with a new integration; its secret is shown here and never again.
export function SetupPanel({ setup }: { setup: SetupInfo }) {
  const { t } = useTranslation("settingsIntegrations");
  return (
    <div className="mv-settings-notice mv-settings-panel" role="region" aria-label={t("bridge.setup.title")}>
      <strong>{t("bridge.setup.title")}</strong>
      <ol className="mv-trading-steps">
        <li>
          <code>docs/pine/mirevast_footprint_v6.pine</code> {t("bridge.setup.script")}
        </li>
        <li>{t("bridge.setup.timeframe")}</li>
        <li>{t("bridge.setup.alert")}</li>
        <li>{t("bridge.setup.test")}</li>
      </ol>
      <CopyValue label={t("bridge.setup.webhookUrl")} value={setup.webhookUrl} />
      <CopyValue label={t("bridge.setup.secret")} value={setup.secret} />
      <p className="mv-settings-muted">{t("bridge.setup.premium")}</p>
    </div>
  );
}
