import { act, fireEvent, renderHook, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { Channel } from "../../client/channel";
import type { VoiceEvent } from "../../client/chatTypes";
import { orbStateOf } from "../../client/voice/orbState";
import { useMicStore } from "../../client/voice/voiceStores";
import { installFakeTransport } from "../../testing/fakeTransport";
import { matchesPushToTalkKey, parsePushToTalkKey } from "./pushToTalkKey";
import { usePushToTalk } from "./usePushToTalk";
import { isEndPhrase } from "./useWakeWordEvents";

const micStart = useMicStore.getState();
beforeEach(() => useMicStore.setState(micStart, true));

describe("the push-to-talk key", () => {
  const ctrlShiftM = parsePushToTalkKey("Ctrl + Shift + M");
  it.each([
    [{ key: "M", ctrlKey: true, shiftKey: true, altKey: false }, true],
    [{ key: "m", ctrlKey: true, shiftKey: false, altKey: false }, false],
    [{ key: "M", ctrlKey: true, shiftKey: true, altKey: true }, false],
  ])("Ctrl+Shift+M against %j is %s", (event, matches) => {
    expect(matchesPushToTalkKey(ctrlShiftM, event)).toBe(matches);
  });

  it("names the space bar by its physical key", () => {
    expect(matchesPushToTalkKey(parsePushToTalkKey("Alt+Space"), { key: " ", code: "Space", altKey: true, ctrlKey: false, shiftKey: false })).toBe(true);
  });
});

describe("the orb's state", () => {
  it.each([
    [["armed", "error", "speaking", false], "speaking"],
    [["disabled", "error", "idle", true], "error"],
    [["follow_up_listening", "ready", "idle", true], "listening"],
    [["armed", "ready", "idle", true], "thinking"],
    [["disabled", "disabled", "idle", false], "sleep"],
    [["armed", "ready", "idle", false], "idle"],
  ] as const)("%j shows %s", ([dialog, mic, speech, streaming], state) => {
    expect(orbStateOf(dialog, mic, speech, streaming)).toBe(state);
  });
});

describe("hands-free end phrases", () => {
  it.each([
    ["Danke Mirevast.", true],
    ["  das war's! ", true],
    ["danke mirevast für alles", false],
  ])("%j ends the conversation: %s", (text, ends) => {
    expect(isEndPhrase(text)).toBe(ends);
  });
});

describe("push-to-talk", () => {
  function backEnd(voiceEnabled = true) {
    const channels: Channel<VoiceEvent>[] = [];
    const fake = installFakeTransport({
      get_voice_settings: () => ({ pushToTalkKey: "Ctrl+Shift+M", inputDevice: "USB", vadSensitivity: 0.5, enabled: voiceEnabled }),
      start_listening: (args) => {
        channels.push(args.channel as Channel<VoiceEvent>);
        return new Promise(() => {});
      },
      stop_listening: () => null,
      cancel_listening: () => null,
    });
    return { ...fake, channels };
  }
  const keys = { key: "M", ctrlKey: true, shiftKey: true };

  it("listens while the keys are held, shows the transcript and hands the final text on", async () => {
    const back = backEnd();
    const onFinal = vi.fn();
    renderHook(() => usePushToTalk(onFinal));
    await waitFor(() => expect(back.invoke).toHaveBeenCalledWith("get_voice_settings", {}));
    await act(async () => {});
    fireEvent.keyDown(window, keys);
    await waitFor(() => expect(back.channels).toHaveLength(1));
    expect(back.invoke).toHaveBeenCalledWith("start_listening", expect.objectContaining({ deviceName: "USB", sensitivity: 0.5 }));
    act(() => back.channels[0].receive(0, { type: "partial_transcript", text: "Wie viel" }));
    expect(useMicStore.getState()).toMatchObject({ micState: "listening", liveTranscript: "Wie viel" });
    fireEvent.keyUp(window, keys);
    expect(back.invoke).toHaveBeenCalledWith("stop_listening", {});
    act(() => back.channels[0].receive(1, { type: "final_transcript", text: "  Wie viel Umsatz?  " }));
    expect(onFinal).toHaveBeenCalledWith("Wie viel Umsatz?");
    expect(useMicStore.getState()).toMatchObject({ micState: "ready", liveTranscript: "" });
  });

  it("cancels without a transcript on Escape and shows a failure's German text", async () => {
    const back = backEnd();
    const onFinal = vi.fn();
    renderHook(() => usePushToTalk(onFinal));
    await act(async () => {});
    fireEvent.keyDown(window, keys);
    await waitFor(() => expect(back.channels).toHaveLength(1));
    fireEvent.keyDown(window, { key: "Escape" });
    expect(back.invoke).toHaveBeenCalledWith("cancel_listening", {});
    fireEvent.keyDown(window, keys);
    await waitFor(() => expect(back.channels).toHaveLength(2));
    act(() => back.channels[1].receive(0, { type: "error", kind: "no_microphone" }));
    expect(useMicStore.getState()).toMatchObject({ micState: "error", errorMessage: "Kein Mikrofon gefunden." });
    expect(onFinal).not.toHaveBeenCalled();
  });

  it("names a model that does not load in the back end's words, not as a failed microphone", async () => {
    const text = "Das Sprachmodell /daten/models/ggml-small.bin lässt sich nicht laden. Es muss ein whisper.cpp-Modell sein.";
    installFakeTransport({
      get_voice_settings: () => ({ pushToTalkKey: "Ctrl+Shift+M", inputDevice: null, vadSensitivity: 0.3, enabled: true }),
      stop_speaking: () => null,
      start_listening: (args) => {
        (args.channel as Channel<VoiceEvent>).receive(0, { type: "error", kind: "model_unavailable", message: text });
        throw { message: text };
      },
    });
    const pushToTalk = renderHook(() => usePushToTalk(vi.fn()));
    await act(async () => {});
    await act(async () => pushToTalk.result.current.start());
    expect(useMicStore.getState()).toMatchObject({ micState: "ready", errorMessage: text });
  });

  it("does nothing while voice input is switched off", async () => {
    const back = backEnd(false);
    renderHook(() => usePushToTalk(vi.fn()));
    await waitFor(() => expect(useMicStore.getState().micState).toBe("disabled"));
    fireEvent.keyDown(window, keys);
    await act(async () => {});
    expect(back.channels).toHaveLength(0);
  });
});
