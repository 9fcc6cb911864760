import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { api } from "../../../client/api";
import { errorMessage } from "../../../client/errors";
import { identityTextLimit, isIdentityGender, isValidIdentityName, voiceIds } from "../../../client/identity";
import { useIdentityStore } from "../../../client/identityStore";
import type { AiIdentity, CustomerVoice } from "../../../client/types";
import { stopVoicePreview } from "../../../client/voice/voicePreview";
import { Button } from "../../../components/Button";
import { Card } from "../../../components/Card";
import { classNames } from "../../../components/classNames";
import { Input } from "../../../components/Input";
import { VoicePicker } from "../../../components/voice/VoicePicker";
import { bumpDomains } from "../../../refresh/domainStore";
import { useTransientFlag } from "../useTransientFlag";

const genders = ["male", "female"] as const;

const isValidAddress = (address: string) => address.trim() === "" || isValidIdentityName(address);

// The fields are sent as typed; the card then shows what the back end kept.
export function PersonaCard() {
  const { t } = useTranslation("settingsAi");
  const [identity, setIdentity] = useState<AiIdentity | null>(null);
  const [voices, setVoices] = useState<CustomerVoice[]>([]);
  const [loadError, setLoadError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const saved = useTransientFlag(2500);

  useEffect(() => {
    let live = true;
    Promise.all([api.getAiIdentity(), api.listCustomerVoices()]).then(
      ([loaded, catalogue]) => {
        if (!live) return;
        setIdentity(loaded);
        setVoices(catalogue);
      },
      (failure) => live && setLoadError(errorMessage(failure)),
    );
    return () => {
      live = false;
      stopVoicePreview();
    };
  }, []);

  if (!identity) return <Card className="mv-settings-card">{loadError ?? t("persona.loading")}</Card>;

  const edit = (change: Partial<AiIdentity>) => setIdentity({ ...identity, ...change });
  const nameInvalid = identity.assistantName !== "" && !isValidIdentityName(identity.assistantName);
  const addressInvalid = !isValidAddress(identity.preferredAddress);
  const savable =
    isValidIdentityName(identity.assistantName) &&
    !addressInvalid &&
    isIdentityGender(identity.userGender) &&
    // While the catalogue offers no voice, the name and address can still be saved.
    ((voiceIds as readonly string[]).includes(identity.voiceId) || !voices.some((voice) => voice.available)) &&
    !saving;

  const save = async () => {
    setSaving(true);
    setError(null);
    try {
      const answer = await api.saveAiIdentity({ ...identity, setupCompleted: true, voiceSetupRequired: false });
      bumpDomains("settings");
      setIdentity(answer);
      useIdentityStore.getState().setIdentity(answer);
      saved.show();
    } catch (failure) {
      setError(errorMessage(failure));
    } finally {
      setSaving(false);
    }
  };

  return (
    <Card className="mv-settings-card">
      <h4 className="mv-settings-card__title">{t("persona.card")}</h4>
      <p className="mv-settings-card__description">{t("persona.cardDescription")}</p>
      <label className="mv-settings-field">
        <span>{t("persona.address")}</span>
        <Input
          maxLength={identityTextLimit}
          placeholder={t("persona.addressPlaceholder")}
          value={identity.preferredAddress}
          onChange={(event) => edit({ preferredAddress: event.target.value })}
        />
        <small>{addressInvalid ? t("persona.tooShort") : t("persona.addressHint")}</small>
      </label>
      <label className="mv-settings-field">
        <span>{t("persona.name")}</span>
        <Input
          maxLength={identityTextLimit}
          placeholder={t("persona.namePlaceholder")}
          value={identity.assistantName}
          onChange={(event) => edit({ assistantName: event.target.value })}
        />
        {nameInvalid && <small className="mv-settings-error">{t("persona.tooShort")}</small>}
      </label>
      <div className="mv-settings-field">
        <span>{t("persona.gender")}</span>
        <div className="mv-settings-actions" role="group" aria-label={t("persona.gender")}>
          {genders.map((gender) => (
            <Button
              key={gender}
              aria-pressed={identity.userGender === gender}
              className={classNames(identity.userGender === gender && "mv-button--chosen")}
              onClick={() => edit({ userGender: gender })}
            >
              {t(`persona.${gender}`)}
            </Button>
          ))}
        </div>
        <small>{t("persona.genderHint")}</small>
      </div>
      <VoicePicker
        voices={voices}
        selectedId={identity.voiceId}
        onSelect={(voiceId) => edit({ voiceId })}
        assistantName={identity.assistantName}
        address={identity.preferredAddress}
      />
      {identity.voiceSetupRequired && <p className="mv-settings-notice">{t("persona.voiceSetupRequired")}</p>}
      {error && (
        <p className="mv-settings-error" role="alert">
          {error}
        </p>
      )}
      <div className="mv-settings-actions">
        <Button variant="primary" disabled={!savable} onClick={() => void save()}>
          {saving ? t("persona.saving") : t("persona.save")}
        </Button>
        {saved.shown && <span className="mv-settings-success">{t("persona.saved")}</span>}
      </div>
      <p className="mv-settings-muted">{t("persona.displayOnly")}</p>
    </Card>
  );
}
