import { fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { resetStores } from "../../../testing/resetStores";
import { renderSettings } from "../settingsHarness";

afterEach(resetStores);

const voice = { enabled: true, inputDevice: null, vadSensitivity: 0.5, pushToTalkKey: "Alt+Space", extra: 1 };
const tts = { enabled: true, autoSpeak: false, greetOnStartup: false, outputDevice: "Mikrofon (USB Audio)", volume: 0.8, speed: 1 };
const wake = { enabled: false, inputDevice: null, acknowledgment: "sound", followUpTimeoutSecs: 0, bargeInMode: "wake_interrupt" };

function renderVoice(answers: Parameters<typeof renderSettings>[0] = {}) {
  return renderSettings(
    {
      get_voice_settings: () => voice,
      get_tts_settings: () => tts,
      get_wake_word_settings: () => wake,
      save_voice_settings: () => null,
      save_tts_settings: () => null,
      ...answers,
    },
    { category: "voice" },
  );
}

describe("the voice cards", () => {
  it("records the push-to-talk key, skipping a lone modifier", async () => {
    const { calls } = renderVoice();
    fireEvent.click(await screen.findByRole("button", { name: "Alt+Space" }));
    fireEvent.keyDown(window, { key: "Alt", altKey: true });
    expect(screen.getByRole("button", { name: "Taste drücken..." })).toBeTruthy();
    fireEvent.keyDown(window, { key: "K", ctrlKey: true, shiftKey: true });
    await screen.findByRole("button", { name: "Ctrl+Shift+K" });
    expect(calls("save_voice_settings")).toEqual([["save_voice_settings", { settings: { ...voice, pushToTalkKey: "Ctrl+Shift+K" } }]]);
  });

  it("puts the previous value back and shows the error when a save fails", async () => {
    renderVoice({ save_voice_settings: () => Promise.reject({ message: "Nicht gespeichert" }) });
    const toggle = await screen.findByRole("switch", { name: "Spracheingabe aktivieren" });
    fireEvent.click(toggle);
    await screen.findByText("Nicht gespeichert");
    expect(toggle.getAttribute("aria-checked")).toBe("true");
  });

  it("warns about a microphone channel as output and resets it to the default", async () => {
    const { calls } = renderVoice();
    fireEvent.click(await screen.findByRole("button", { name: "Auf Systemstandard zurücksetzen" }));
    await waitFor(() => expect(screen.queryByText(/Mikrofon-Kanal/)).toBeNull());
    expect(calls("save_tts_settings")[0][1]).toEqual({ settings: { ...tts, outputDevice: null } });
  });

  it("shows the follow-up window off at 0 and keeps barge-in usable while the wake word is off", async () => {
    renderVoice();
    await screen.findByText("Gesprächsmodus — Anschlussfrage ohne erneutes „Mirevast“ (aus)");
    expect(screen.getByRole("combobox", { name: "Bestätigung nach „Mirevast“" })).toHaveProperty("disabled", true);
    expect(screen.getByRole("combobox", { name: "Unterbrechen (Barge-in)" })).toHaveProperty("disabled", false);
  });
});
