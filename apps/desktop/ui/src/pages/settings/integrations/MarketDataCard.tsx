import { useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../../client/errors";
import { Badge } from "../../../components/Badge";
import { Button } from "../../../components/Button";
import { Card } from "../../../components/Card";
import { Select } from "../../../components/Select";
import { bumpDomains } from "../../../refresh/domainStore";
import { SecretField } from "./CredentialFields";
import { tradingApi, useMarketDataSettings, useOrderflowProviders, type MarketDataMode, type MarketDataSettings } from "./tradingApi";

const modes: MarketDataMode[] = ["estimated", "real"];
const noSettings: MarketDataSettings = { mode: "estimated", providerId: null, hasApiKey: false };

// Whether the analysis estimates pressure from price movement or asks an order-flow provider;
// the provider's key never comes back, only whether one is stored.
export function MarketDataCard() {
  const { t } = useTranslation("settingsIntegrations");
  const providers = useOrderflowProviders().data ?? [];
  const stored = useMarketDataSettings();
  const settings = stored.data ?? noSettings;
  // What the user picked since the last answer; until then the form shows what is stored.
  const [picked, setPicked] = useState<{ mode?: MarketDataMode; chosen?: string }>({});
  const mode = picked.mode ?? settings.mode;
  const chosen = picked.chosen ?? settings.providerId ?? "";
  const setMode = (next: MarketDataMode) => setPicked({ ...picked, mode: next });
  const setChosen = (next: string) => setPicked({ ...picked, chosen: next });
  const [key, setKey] = useState("");
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);


  const save = async () => {
    setSaving(true);
    setError(null);
    try {
      const trimmed = key.trim();
      await tradingApi.saveMarketDataSettings(mode, mode === "real" && chosen !== "" ? chosen : null, trimmed === "" ? null : trimmed);
      setKey("");
      bumpDomains(["settings", "trading"]);
      if (await stored.reload()) setPicked({});
    } catch (failure) {
      setError(errorMessage(failure));
    } finally {
      setSaving(false);
    }
  };

  // Real data flows once the stored provider is one the program speaks to and its key is stored;
  // until then the analysis keeps estimating, and the card says so.
  const connected = settings.mode === "real" && settings.hasApiKey && providers.some((provider) => provider.id === settings.providerId);

  return (
    <Card className="mv-settings-card">
      <div className="mv-settings-card__head">
        <h4 className="mv-settings-card__title">{t("marketData.title")}</h4>
        {mode !== "real" ? (
          <Badge tone="success">{t("marketData.badgeEstimated")}</Badge>
        ) : connected ? (
          <Badge tone="success">{t("marketData.badgeConnected")}</Badge>
        ) : (
          <Badge tone="warning">{t("marketData.badgeReal")}</Badge>
        )}
      </div>
      <p className="mv-settings-card__description">{t("marketData.description")}</p>
      <div className="mv-settings-actions" role="group" aria-label={t("marketData.mode")}>
        {modes.map((option) => (
          <Button key={option} variant={mode === option ? "primary" : "secondary"} aria-pressed={mode === option} onClick={() => setMode(option)}>
            {t(`marketData.modes.${option}`)}
          </Button>
        ))}
      </div>
      {mode === "real" && (
        <>
          <label className="mv-settings-field">
            <span>{t("marketData.provider")}</span>
            <Select value={chosen} onChange={(event) => setChosen(event.target.value)}>
              <option value="">{t("marketData.noProvider")}</option>
              {providers.map((provider) => (
                <option key={provider.id} value={provider.id}>
                  {`${provider.name} — ${provider.coverage}`}
                </option>
              ))}
            </Select>
          </label>
          <SecretField
            label={t("marketData.apiKey")}
            placeholder={t("marketData.apiKeyPlaceholder")}
            stored={settings.hasApiKey}
            unreadable={settings.keyringError}
            value={key}
            onChange={setKey}
          />
          {!connected && <p className="mv-settings-muted">{t("marketData.realWarning")}</p>}
        </>
      )}
      <div className="mv-settings-actions">
        <Button variant="primary" disabled={saving} onClick={() => void save()}>
          {saving ? t("marketData.saving") : t("marketData.save")}
        </Button>
        {error && <Badge tone="error">{error}</Badge>}
      </div>
    </Card>
  );
}
