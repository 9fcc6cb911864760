import { act, renderHook, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeTransport } from "../../testing/fakeTransport";
import { useIdentityStore } from "../identityStore";
import type { AiIdentity } from "../types";
import type { Channel } from "../channel";
import { useSpeechOutput } from "./useSpeechOutput";
import type { SpeechMessage } from "./voiceSettingsApi";
import { useSpeechStore } from "./voiceStores";

const speechStart = useSpeechStore.getState();
const withVoice: AiIdentity = {
  preferredAddress: "Anna",
  assistantName: "Lina",
  userGender: "female",
  voiceId: "female_1",
  setupCompleted: true,
  voiceSetupRequired: false,
};
beforeEach(() => {
  useSpeechStore.setState(speechStart, true);
  useIdentityStore.getState().setIdentity(withVoice);
});

// `speakFails`: the command is refused, after its channel said `said` when given.
function backEnd(tts = { enabled: true, autoSpeak: false }, speakFails = false, said?: SpeechMessage) {
  const channels: Channel<SpeechMessage>[] = [];
  const fake = installFakeTransport({
    get_tts_settings: () => tts,
    stop_speaking: () => null,
    speak_text: ({ channel }) => {
      channels.push(channel as Channel<SpeechMessage>);
      if (said) (channel as Channel<SpeechMessage>).receive(0, said);
      if (speakFails) throw { message: "" };
      return new Promise(() => {});
    },
  });
  return { ...fake, channels };
}

async function mounted(onDone = vi.fn()) {
  const hook = renderHook(() => useSpeechOutput(onDone));
  await act(async () => {});
  return hook.result;
}

// Speaking lasts until its channel ends, so the call is started, not awaited.
async function speakNow(speech: ReturnType<typeof useSpeechOutput>, messageId: number, text: string) {
  await act(async () => {
    void speech.speak(messageId, text);
  });
}

describe("speech output", () => {
  it("stops what speaks, then follows the new utterance to its end", async () => {
    const back = backEnd();
    const onDone = vi.fn();
    const speech = await mounted(onDone);
    await speakNow(speech.current, 4, "Guten Morgen.");
    const names = back.invoke.mock.calls.map(([name]) => name);
    expect(names.indexOf("stop_speaking")).toBeLessThan(names.indexOf("speak_text"));
    expect(useSpeechStore.getState()).toMatchObject({ speakState: "synthesizing", speakingMessageId: 4 });

    act(() => back.channels[0].receive(0, { type: "speaking", sentence: "Guten Morgen." }));
    act(() => back.channels[0].receive(1, { type: "amplitude", level: 0.4 }));
    expect(useSpeechStore.getState()).toMatchObject({ speakState: "speaking", level: 0.4 });
    act(() => back.channels[0].receive(2, { type: "done" }));
    expect(useSpeechStore.getState()).toMatchObject({ speakState: "idle", speakingMessageId: null, level: 0 });
    expect(onDone).toHaveBeenCalledTimes(1);
  });

  it.each([
    [{ type: "error", kind: "model_unavailable", message: "" }, "Keine lokale Sprachausgabe-Stimme gefunden. Siehe Einstellungen → Sprache."],
    [{ type: "error", kind: "audio_device", message: " " }, "Audio-Ausgabegerät konnte nicht geöffnet werden."],
  ] as const)("takes %j for a missing output, not a failure: %j", async (message, text) => {
    const back = backEnd();
    const speech = await mounted();
    await speakNow(speech.current, 1, "Hallo");
    act(() => back.channels[0].receive(0, message));
    expect(useSpeechStore.getState()).toMatchObject({ speakState: "idle", errorMessage: null, unavailable: text });
  });

  it("stays quiet without an output: a refused command is no error, and answers are not read by themselves", async () => {
    const back = backEnd({ enabled: true, autoSpeak: true }, true, { type: "error", kind: "audio_device", message: "" });
    const speech = await mounted();
    await act(async () => {
      await speech.current.speak(1, "Hallo");
    });
    expect(useSpeechStore.getState()).toMatchObject({ speakState: "idle", errorMessage: null, unavailable: "Audio-Ausgabegerät konnte nicht geöffnet werden." });
    act(() => speech.current.speakIfAutoEnabled(2, "Noch eine Antwort"));
    await act(async () => {});
    expect(back.channels).toHaveLength(1);

    // Once an output exists, heard speech ends it.
    const working = backEnd();
    const again = await mounted();
    await speakNow(again.current, 3, "Jetzt");
    act(() => working.channels[0].receive(0, { type: "speaking", sentence: "Jetzt" }));
    expect(useSpeechStore.getState().unavailable).toBeNull();
  });

  it.each([
    [{ type: "error", kind: "synthesis_failed", message: " Stimme fehlt " }, "Stimme fehlt"],
    [{ type: "error", kind: "other", message: "" }, "Unerwarteter Fehler bei der Sprachausgabe."],
  ] as const)("shows %j as %j", async (message, text) => {
    const back = backEnd();
    const speech = await mounted();
    await speakNow(speech.current, 1, "Hallo");
    act(() => back.channels[0].receive(0, message));
    expect(useSpeechStore.getState()).toMatchObject({ speakState: "error", errorMessage: text });
  });

  // Three answers each time: what the bell would show is the one note, or nothing.
  async function threeAnswers(speech: { current: ReturnType<typeof useSpeechOutput> }, first?: (channel: Channel<SpeechMessage>) => void, back?: ReturnType<typeof backEnd>) {
    for (const id of [1, 2, 3]) {
      await act(async () => speech.current.speakIfAutoEnabled(id, `Antwort ${id}`));
      if (id === 1 && first && back?.channels[0]) act(() => first(back.channels[0]));
    }
  }
  const noAudioService = "Kein Audiodienst: PipeWire oder PulseAudio antwortet nicht. Melde dich ab und wieder an oder starte den PC neu.";

  it("pauses automatic read-aloud after one attempt found no audio service: one note over three answers", async () => {
    const back = backEnd({ enabled: true, autoSpeak: true });
    const speech = await mounted();
    await threeAnswers(speech, (channel) => channel.receive(0, { type: "error", kind: "audio_device", message: noAudioService }), back);
    expect(back.channels).toHaveLength(1);
    expect(useSpeechStore.getState()).toMatchObject({ errorMessage: null, unavailable: noAudioService });
  });

  it.each([
    ["went on without a voice", { ...withVoice, voiceId: "", voiceSetupRequired: true }],
    ["has no identity loaded", null],
  ])("reads nothing aloud by itself while the user %s, even without an audio service", async (_, identity) => {
    useIdentityStore.getState().setIdentity(identity);
    const back = backEnd({ enabled: true, autoSpeak: true });
    const speech = await mounted();
    await threeAnswers(speech);
    expect(back.invoke.mock.calls.map(([name]) => name)).not.toContain("speak_text");
    expect(useSpeechStore.getState()).toMatchObject({ errorMessage: null, unavailable: null });
  });

  it("names a failed command once its channel had the time to say more", async () => {
    backEnd(undefined, true);
    const speech = await mounted();
    await speakNow(speech.current, 1, "Hallo");
    expect(useSpeechStore.getState().speakState).toBe("synthesizing");
    await waitFor(() => expect(useSpeechStore.getState()).toMatchObject({ speakState: "error", errorMessage: "Sprachausgabe fehlgeschlagen." }), { timeout: 3000 });
  });

  it("lets a stopped utterance's late end not touch the next one", async () => {
    const back = backEnd();
    const onDone = vi.fn();
    const speech = await mounted(onDone);
    await speakNow(speech.current, 1, "Erste");
    await speakNow(speech.current, 2, "Zweite");
    act(() => back.channels[0].receive(0, { type: "done" }));
    expect(useSpeechStore.getState()).toMatchObject({ speakState: "synthesizing", speakingMessageId: 2 });
    expect(onDone).not.toHaveBeenCalled();
    act(() => speech.current.stop());
    act(() => back.channels[1].receive(0, { type: "speaking", sentence: "Zweite" }));
    expect(useSpeechStore.getState().speakState).toBe("idle");
  });

  it("says nothing when speech is off or the text is blank, and reads answers only with auto-speak", async () => {
    const off = backEnd({ enabled: false, autoSpeak: true });
    let speech = await mounted();
    await speakNow(speech.current, 1, "Hallo");
    act(() => speech.current.speakIfAutoEnabled(1, "Hallo"));
    expect(off.channels).toHaveLength(0);

    const manual = backEnd({ enabled: true, autoSpeak: false });
    speech = await mounted();
    await speakNow(speech.current, 1, "   ");
    act(() => speech.current.speakIfAutoEnabled(1, "Hallo"));
    expect(manual.channels).toHaveLength(0);

    const auto = backEnd({ enabled: true, autoSpeak: true });
    speech = await mounted();
    act(() => speech.current.speakIfAutoEnabled(3, "Hallo"));
    await waitFor(() => expect(auto.channels).toHaveLength(1));
  });
});
