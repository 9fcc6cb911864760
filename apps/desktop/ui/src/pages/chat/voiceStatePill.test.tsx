import { render, screen } from "@testing-library/react";
import { beforeEach, describe, expect, it } from "vitest";
import type { WakeStatus } from "../../client/voice/voiceSettingsApi";
import { useVoiceActionsStore, useVoiceDialogStore, type VoiceDialogState } from "../../client/voice/voiceStores";
import { registerChatTexts } from "./texts/registerChatTexts";
import { VoiceStatePill } from "./VoiceStatePill";

registerChatTexts();

function pillFor(state: VoiceDialogState, wakeStatus: WakeStatus | null) {
  useVoiceDialogStore.setState({ state });
  useVoiceActionsStore.setState({ wakeStatus, wakeEnabled: wakeStatus !== null && wakeStatus.state !== "off" });
  const { container } = render(<VoiceStatePill />);
  return container.textContent ?? "";
}

beforeEach(() => useVoiceActionsStore.setState({ wakeStatus: null, wakeEnabled: null }));

// Idle with the wake word switched on: what the pill says follows the listener, not the switch.
describe("the voice pill while idle", () => {
  it.each([
    [{ state: "listening" }, "Mirevast hört auf „Mirevast“"],
    [{ state: "starting" }, "Das Aktivierungswort startet …"],
    [
      { state: "failed", reason: "no_microphone", detail: "" },
      "Aktivierungswort hört nicht: Kein Mikrofon gefunden. Schließe ein Mikrofon an und schalte das Aktivierungswort aus und wieder ein.",
    ],
    [
      { state: "failed", reason: "no_microphone", detail: "USB-Headset" },
      "Aktivierungswort hört nicht: Mikrofon „USB-Headset“ nicht gefunden. Schließe es an oder wähle unter Einstellungen → Stimme & Mikrofon ein anderes.",
    ],
    [
      { state: "failed", reason: "no_audio_service", detail: "" },
      "Aktivierungswort hört nicht: Kein Audiodienst. PipeWire oder PulseAudio antwortet nicht. Melde dich ab und wieder an oder starte den PC neu.",
    ],
    [
      { state: "failed", reason: "helper", detail: "Wake-Word-Hilfsprozess nicht gefunden unter /opt/x" },
      "Aktivierungswort hört nicht: Wake-Word-Hilfsprozess nicht gefunden unter /opt/x. Schalte das Aktivierungswort aus und wieder ein; hilft das nicht, steht mehr im Protokoll.",
    ],
    [{ state: "failed", reason: "ended", detail: "" }, "Aktivierungswort hört nicht: Sein Hintergrundprozess wurde beendet. Schalte das Aktivierungswort aus und wieder ein."],
  ] as const)("%j reads %j", (status, text) => {
    expect(pillFor("armed", status)).toBe(text);
  });

  it("says nothing of the wake word while it is off or not yet known", () => {
    expect(pillFor("armed", { state: "off" })).toBe("");
    expect(pillFor("armed", null)).toBe("");
  });

  it("claims to listen only while the listener runs, and shows the dialog's own states as before", () => {
    pillFor("armed", { state: "failed", reason: "no_audio_service" });
    expect(screen.queryByText(/hört auf/)).toBeNull();
    expect(screen.getByRole("status").classList).toContain("mv-voice-pill--warning");
    expect(pillFor("speaking", { state: "failed", reason: "no_audio_service" })).toBe("Spricht...");
  });
});
