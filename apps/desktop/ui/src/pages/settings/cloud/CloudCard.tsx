import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useRuntimeMode } from "../../../client/api";
import { Badge } from "../../../components/Badge";
import { Button } from "../../../components/Button";
import { Card } from "../../../components/Card";
import { Toggle } from "../../../components/Toggle";
import { bumpDomains, domainNames } from "../../../refresh/domainStore";
import { settingsApi, useCloudSettings, type CloudSettings } from "../api";
import { ConnectionFields } from "./ConnectionFields";
import { LocalDataPanel } from "./LocalDataPanel";
import { SignInPanel } from "./SignInPanel";
import { useCloudSession, type CloudSession } from "./useCloudSession";

function CloudStatusHead({ session }: { session: CloudSession }) {
  const { t } = useTranslation("settingsCloud");
  const [reading, setReading] = useState(false);
  const reconnect = async () => {
    setReading(true);
    await session.read();
    setReading(false);
  };
  return (
    <section className="mv-settings-panel">
      <div className="mv-settings-card__head">
        <h4 className="mv-settings-card__title">{t("status.title")}</h4>
        <Badge tone={session.status?.authenticated ? "success" : "neutral"}>
          {session.status?.authenticated ? t("status.connected") : t("status.disconnected")}
        </Badge>
      </div>
      <p className="mv-settings-card__description">{t("status.description")}</p>
      <Button disabled={reading} onClick={() => void reconnect()}>
        {reading ? t("status.running") : t("status.reconnect")}
      </Button>
    </section>
  );
}

function OverrideHead({ settings, onSave }: { settings: CloudSettings; onSave: (settings: CloudSettings) => void }) {
  const { t } = useTranslation("settingsCloud");
  return (
    <section className="mv-settings-panel">
      <h4 className="mv-settings-card__title">{t("override.title")}</h4>
      <p className="mv-settings-card__description">{t("override.description")}</p>
      <Toggle checked={settings.enabled} onChange={(enabled) => onSave({ ...settings, enabled })} label={t("override.switch")} />
    </section>
  );
}

export function CloudCard() {
  const { t } = useTranslation("settingsCloud");
  const loaded = useCloudSettings();
  const mode = useRuntimeMode().data;
  const session = useCloudSession();
  const [saving, setSaving] = useState(false);

  const settings = loaded.data;
  if (settings === null) return <Card className="mv-settings-card">{t("loading")}</Card>;

  // A failed save changes nothing and shows nothing.
  const save = async (next: CloudSettings) => {
    setSaving(true);
    try {
      loaded.set(await settingsApi.saveCloudSettings(next));
      await session.read();
      bumpDomains(domainNames);
    } catch {
      // Unchanged.
    } finally {
      setSaving(false);
    }
  };
  const development = mode !== null && mode !== "production_cloud";
  const signedIn = session.status?.authenticated === true;

  return (
    <Card className="mv-settings-card">
      {development ? (
        <OverrideHead settings={settings} onSave={(next) => void save(next)} />
      ) : (
        <CloudStatusHead session={session} />
      )}
      <ConnectionFields settings={settings} saving={saving} onSave={(next) => void save(next)} />
      <SignInPanel session={session} />
      {signedIn && settings.enabled && <LocalDataPanel key={session.status?.email} />}
    </Card>
  );
}
