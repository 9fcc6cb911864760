import { useEffect, useId, useState, type KeyboardEvent } from "react";
import { useTranslation } from "react-i18next";
import { api } from "../../client/api";
import { errorMessage } from "../../client/errors";
import { identityTextLimit, isIdentityGender, isValidIdentityName, voiceIds } from "../../client/identity";
import type { AiIdentity, CustomerVoice } from "../../client/types";
import { stopVoicePreview } from "../../client/voice/voicePreview";
import { Button } from "../../components/Button";
import { classNames } from "../../components/classNames";
import { Input } from "../../components/Input";
import { VoicePicker } from "../../components/voice/VoicePicker";
import { bumpDomains } from "../../refresh/domainStore";
import { WizardOrb } from "./WizardOrb";
import { orbIntensity, wizardSteps, type WizardStep } from "./wizardSteps";

interface Fields {
  address: string;
  name: string;
  gender: string;
  voiceId: string;
}

const genders = ["male", "female"] as const;

function isStepComplete(step: WizardStep, fields: Fields): boolean {
  if (step === 0) return isIdentityGender(fields.gender);
  if (step === 1) return isValidIdentityName(fields.name);
  if (step === 2) return (voiceIds as readonly string[]).includes(fields.voiceId);
  return true;
}

function StepLabels({ current }: { current: number }) {
  const { t } = useTranslation("onboarding");
  return (
    <ol className="mv-wizard__steps">
      {wizardSteps.map((step, i) => (
        <li
          key={step}
          className={classNames(
            "mv-wizard__step",
            i === current && "mv-wizard__step--current",
            i < current && "mv-wizard__step--passed",
          )}
        >
          {t(`aiSetup.step${step}`)}
        </li>
      ))}
    </ol>
  );
}

// Asks, until the identity is complete, how the assistant addresses the user, its name and its
// voice. When the catalogue offers no voice, the user may go on without one.
export function AiSetupWizard({ onSaved }: { onSaved: (identity: AiIdentity) => void }) {
  const { t } = useTranslation("onboarding");
  const [loaded, setLoaded] = useState<AiIdentity | null>(null);
  const [voices, setVoices] = useState<CustomerVoice[] | null>(null);
  const [rechecking, setRechecking] = useState(false);
  const [fields, setFields] = useState<Fields>({ address: "", name: "", gender: "", voiceId: "" });
  const [index, setIndex] = useState(0);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const step = wizardSteps[index];
  const complete = isStepComplete(step, fields);

  useEffect(() => {
    let live = true;
    api.listCustomerVoices().then(
      (catalogue) => live && setVoices(catalogue),
      (failure) => live && setError(errorMessage(failure)),
    );
    api.getAiIdentity().then(
      (identity) => {
        if (!live) return;
        setLoaded(identity);
        setFields({
          address: identity.preferredAddress,
          name: identity.assistantName,
          gender: identity.userGender,
          voiceId: identity.voiceId,
        });
      },
      (failure) => live && setError(errorMessage(failure)),
    );
    return () => {
      live = false;
    };
  }, []);

  const recheck = async () => {
    setRechecking(true);
    try {
      setVoices(await api.listCustomerVoices());
    } catch (failure) {
      setError(errorMessage(failure));
    } finally {
      setRechecking(false);
    }
  };

  const save = async (identity: AiIdentity) => {
    setSaving(true);
    setError(null);
    try {
      const saved = await api.saveAiIdentity(identity);
      bumpDomains("settings");
      stopVoicePreview();
      onSaved(saved);
    } catch (failure) {
      setError(errorMessage(failure));
      setSaving(false);
    }
  };
  const typed = (base: AiIdentity): AiIdentity => ({
    ...base,
    preferredAddress: fields.address,
    assistantName: fields.name,
    userGender: fields.gender,
    voiceId: fields.voiceId,
  });
  const finish = () => loaded && save({ ...typed(loaded), setupCompleted: true, voiceSetupRequired: false });
  // Settled without a voice: the assistant answers in text, and the wizard does not return.
  const withoutVoice = () =>
    loaded && save({ ...typed(loaded), voiceId: "", setupCompleted: true, voiceSetupRequired: true });
  const next = () => complete && setIndex(index + 1);
  const onEnter = (event: KeyboardEvent) => event.key === "Enter" && next();
  const trimmedName = fields.name.trim();
  const nameTitleId = useId();

  return (
    <div className="mv-overlay mv-wizard" role="dialog" aria-modal="true" aria-label={t(`aiSetup.step${step}`)}>
      <div className={classNames("mv-overlay__panel mv-wizard__panel", step === 2 && "mv-wizard__panel--wide")}>
        <StepLabels current={index} />
        <WizardOrb intensity={orbIntensity[step]} fast={step === 2} />
        {step === 0 && (
          <section className="mv-wizard__content">
            <h2>{t("aiSetup.genderTitle")}</h2>
            <p>{t("aiSetup.genderBody")}</p>
            <div className="mv-wizard__choices">
              {genders.map((gender) => (
                <button
                  key={gender}
                  type="button"
                  aria-pressed={fields.gender === gender}
                  className={classNames("mv-wizard__choice", fields.gender === gender && "mv-wizard__choice--chosen")}
                  onClick={() => setFields({ ...fields, gender })}
                >
                  {t(`aiSetup.gender_${gender}`)}
                </button>
              ))}
            </div>
            {/* The hint names the field: a placeholder alone is gone once something is typed. */}
            <label className="mv-wizard__labelled">
              <Input
                className="mv-wizard__field"
                maxLength={identityTextLimit}
                placeholder={t("aiSetup.addressPlaceholder")}
                value={fields.address}
                onChange={(event) => setFields({ ...fields, address: event.target.value })}
                onKeyDown={onEnter}
              />
              <span className="mv-wizard__hint">{t("aiSetup.addressOptional")}</span>
            </label>
          </section>
        )}
        {step === 1 && (
          <section className="mv-wizard__content">
            <h2 id={nameTitleId}>{t("aiSetup.nameTitle")}</h2>
            <p>{t("aiSetup.nameBody")}</p>
            <Input
              autoFocus
              aria-labelledby={nameTitleId}
              className="mv-wizard__field"
              maxLength={identityTextLimit}
              placeholder={t("aiSetup.namePlaceholder")}
              value={fields.name}
              onChange={(event) => setFields({ ...fields, name: event.target.value })}
              onKeyDown={onEnter}
            />
            {isValidIdentityName(fields.name) && (
              <>
                <p className="mv-wizard__preview">{t("aiSetup.namePreview", { name: trimmedName })}</p>
                <p className="mv-wizard__hint">{t("aiSetup.nameChatHint", { name: trimmedName })}</p>
              </>
            )}
          </section>
        )}
        {step === 2 && (
          <section className="mv-wizard__content">
            <h2>{t("aiSetup.voiceTitle")}</h2>
            <p>{t("aiSetup.voiceBody")}</p>
            <VoicePicker
              voices={voices ?? []}
              selectedId={fields.voiceId}
              onSelect={(voiceId) => setFields({ ...fields, voiceId })}
              assistantName={fields.name}
              address={fields.address}
            />
            <Button disabled={rechecking} onClick={() => void recheck()}>
              {rechecking ? t("aiSetup.voiceRechecking") : t("aiSetup.voiceRecheck")}
            </Button>
            {loaded && voices && !voices.some((voice) => voice.available) && (
              <>
                <p className="mv-wizard__notice">{t("aiSetup.voiceNoneOffered")}</p>
                <Button disabled={!loaded || saving} onClick={() => void withoutVoice()}>
                  {t("aiSetup.voiceLater")}
                </Button>
              </>
            )}
          </section>
        )}
        {step === 4 && (
          <section className="mv-wizard__content">
            <h2>{t("aiSetup.readyTitle", { name: trimmedName || t("aiSetup.yourAi") })}</h2>
            <p>
              {fields.address.trim()
                ? t("aiSetup.readyWelcome", { address: fields.address.trim() })
                : t("aiSetup.readyWelcomeNeutral")}
            </p>
          </section>
        )}
        {error && (
          <p className="mv-wizard__error" role="alert">
            {error}
          </p>
        )}
        <div className="mv-wizard__actions">
          {index > 0 && !saving && <Button onClick={() => setIndex(index - 1)}>{t("aiSetup.back")}</Button>}
          {step !== 4 ? (
            <Button variant="primary" disabled={!complete} onClick={next}>
              {t("aiSetup.next")}
            </Button>
          ) : (
            <Button variant="primary" disabled={saving} onClick={() => void finish()}>
              {saving ? t("aiSetup.finishing") : t("aiSetup.finish")}
            </Button>
          )}
        </div>
      </div>
    </div>
  );
}
