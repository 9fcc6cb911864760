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
import { useDomainQuery } from "../../../refresh/useDomainQuery";
import { useTransientFlag } from "../useTransientFlag";

const genders = ["male", "female"] as const;

const isValidAddress = (address: string) => address.trim() === "" || isValidIdentityName(address);

async function readPersona(): Promise<{ identity: AiIdentity; voices: CustomerVoice[] }> {
  const [identity, voices] = await Promise.all([api.getAiIdentity(), api.listCustomerVoices()]);
  return { identity, voices };
}

// The fields are sent as typed; the card then shows what the back end kept.
export function PersonaCard() {
  const { t } = useTranslation("settingsAi");
  // The fields are the read's answer as edited; a save elsewhere does not read them again.
  const persona = useDomainQuery([], readPersona, { retry: false });
  const identity = persona.data?.identity ?? null;
  const voices = persona.data?.voices ?? [];
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const saved = useTransientFlag(2500);

  useEffect(() => stopVoicePreview, []);

  if (!identity) return <Card className="mv-settings-card">{persona.error ?? t("persona.loading")}</Card>;

  const setIdentity = (next: AiIdentity) => persona.set({ identity: next, voices });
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
