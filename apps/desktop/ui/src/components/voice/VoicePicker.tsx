import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { previewGreeting } from "../../client/identity";
import type { CustomerVoice } from "../../client/types";
import { playVoicePreview, stopVoicePreview, VoicePreviewError } from "../../client/voice/voicePreview";
import { classNames } from "../classNames";

const groups = [
  { gender: "male", ids: ["male_1", "male_2"] },
  { gender: "female", ids: ["female_1", "female_2"] },
] as const;

interface Props {
  voices: CustomerVoice[];
  selectedId: string;
  onSelect: (voiceId: string) => void;
  assistantName: string;
  address: string;
}

interface Preview {
  playing: string | null;
  heard: ReadonlySet<string>;
  failed: { id: string; text: string } | null;
}

function VoiceCard({
  voice,
  index,
  chosen,
  preview,
  onSelect,
  onPreview,
}: {
  voice: CustomerVoice;
  index: number;
  chosen: boolean;
  preview: Preview;
  onSelect: () => void;
  onPreview: () => void;
}) {
  const { t } = useTranslation("settingsAi");
  const playing = preview.playing === voice.id;
  const line = preview.heard.has(voice.id)
    ? null
    : preview.failed?.id === voice.id
      ? preview.failed.text
      : voice.verified
        ? null
        : voice.detail || (!voice.available ? t("identity.voiceUnavailable") : null);
  return (
    <div className={classNames("mv-voice-card", chosen && "mv-voice-card--chosen", !voice.available && "mv-voice-card--unavailable")}>
      <button type="button" className="mv-voice-card__choose" aria-pressed={chosen} disabled={!voice.available} onClick={onSelect}>
        <strong>{t(`identity.voice_${voice.gender}`, { index })}</strong>
        <span>{t(`identity.timbre_${voice.id}`)}</span>
        {line && <small>{line}</small>}
        {chosen && <em>{t("identity.chosen")}</em>}
      </button>
      <button type="button" className="mv-voice-card__preview" disabled={!voice.auditionable} onClick={onPreview}>
        {playing && (
          <span className="mv-voice-card__bars" aria-hidden="true">
            <i />
            <i />
            <i />
            <i />
          </span>
        )}
        {t(playing ? "identity.previewStop" : "identity.preview")}
      </button>
    </div>
  );
}

// The four voices in their two groups, each with a preview of the greeting being edited.
export function VoicePicker({ voices, selectedId, onSelect, assistantName, address }: Props) {
  const { t } = useTranslation("settingsAi");
  const [preview, setPreview] = useState<Preview>({ playing: null, heard: new Set(), failed: null });
  useEffect(() => stopVoicePreview, []);

  const listen = async (voice: CustomerVoice) => {
    if (preview.playing === voice.id) {
      stopVoicePreview();
      return;
    }
    setPreview((p) => ({ ...p, playing: voice.id, failed: null }));
    try {
      const heard = await playVoicePreview(voice, previewGreeting(assistantName, address));
      setPreview((p) => ({
        ...p,
        playing: p.playing === voice.id ? null : p.playing,
        heard: heard ? new Set(p.heard).add(voice.id) : p.heard,
      }));
    } catch (failure) {
      const key = failure instanceof VoicePreviewError && failure.failure === "notConfigured" ? "previewNotConfigured" : "previewFailed";
      setPreview((p) => ({
        ...p,
        playing: p.playing === voice.id ? null : p.playing,
        failed: { id: voice.id, text: t(`identity.${key}`) },
      }));
    }
  };

  return (
    <div className="mv-voice-picker">
      {groups.map(({ gender, ids }) => {
        const present = ids.flatMap((id) => voices.filter((voice) => voice.id === id));
        if (present.length === 0) return null;
        return (
          <section key={gender} className="mv-voice-picker__group" aria-label={t(`identity.group_${gender}`, { count: present.length })}>
            <h5>{t(`identity.group_${gender}`, { count: present.length })}</h5>
            {present.map((voice, i) => (
              <VoiceCard
                key={voice.id}
                voice={voice}
                index={i + 1}
                chosen={voice.id === selectedId}
                preview={preview}
                onSelect={() => onSelect(voice.id)}
                onPreview={() => void listen(voice)}
              />
            ))}
          </section>
        );
      })}
      {preview.failed && (
        <p className="mv-voice-picker__error" role="alert">
          {preview.failed.text}
        </p>
      )}
    </div>
  );
}
