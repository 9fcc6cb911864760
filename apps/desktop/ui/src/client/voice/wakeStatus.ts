import i18n from "i18next";
import type { WakeStatus } from "./voiceSettingsApi";

const states: readonly string[] = ["off", "starting", "listening", "failed"];

export const isWakeStatus = (value: unknown): value is WakeStatus =>
  typeof value === "object" && value !== null && states.includes((value as { state?: unknown }).state as string);

const reasons: readonly string[] = ["no_microphone", "no_audio_service", "audio_device", "model_missing", "helper", "ended"];

// Why the wake word is not heard ("Aktivierungswort hört nicht: Kein Mikrofon gefunden"), and
// what to do about it; none unless it failed.
export function wakeFailureText(status: WakeStatus | null): { title: string; fix: string } | null {
  if (status?.state !== "failed") return null;
  const detail = status.detail ?? "";
  let key = reasons.includes(status.reason ?? "") ? status.reason! : "ended";
  if (key === "no_microphone" && detail !== "") key = "named_microphone";
  if (key === "helper" && detail === "") key = "ended";
  const values = { device: detail, folder: detail, detail };
  return {
    title: i18n.t("shell:wakeStatus.failedTitle", { reason: i18n.t(`shell:wakeStatus.${key}.reason`, values) }),
    fix: i18n.t(`shell:wakeStatus.${key}.fix`, values),
  };
}
