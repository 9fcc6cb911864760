import { act, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { useVoiceActionsStore } from "../../../client/voice/voiceStores";
import { resetStores } from "../../../testing/resetStores";
import { renderSettings } from "../testing/renderSettings";
import { findEnabledButton } from "../../../testing/enabledButton";

afterEach(() => {
  resetStores();
  useVoiceActionsStore.setState({ wakeStatus: null });
});

const voice = { enabled: true, inputDevice: null, vadSensitivity: 0.5, pushToTalkKey: "Alt+Space", extra: 1 };
const tts = { enabled: true, autoSpeak: false, greetOnStartup: false, outputDevice: "Mikrofon (USB Audio)", volume: 0.8, speed: 1 };
const wake = { enabled: false, inputDevice: null, acknowledgment: "sound", followUpTimeoutSecs: 0, bargeInMode: "wake_interrupt" };

type Streamed = { channel: { receive: (index: number, message: unknown) => void } };

// A streaming command's answer that the test settles, with its channel to send messages on.
function streamed() {
  let next = 0;
  const held: { args?: Streamed; settle?: (value: unknown) => void; refuse?: (value: unknown) => void } = {};
  return {
    answer: (args: Record<string, unknown>) =>
      new Promise((settle, refuse) => Object.assign(held, { args: args as unknown as Streamed, settle, refuse })),
    send: (message: unknown) => act(() => held.args?.channel.receive(next++, message)),
    settle: () => act(() => held.settle?.(null)),
    refuse: (value: unknown) => act(() => held.refuse?.(value)),
  };
}

const modelPath = "/home/anna/.local/share/com.kelmaro.app/models/ggml-small.bin";

const optionTexts = () => within(screen.getByRole("listbox")).getAllByRole("option").map((option) => option.textContent);

function renderVoice(answers: Parameters<typeof renderSettings>[0] = {}) {
  return renderSettings(
    {
      get_voice_settings: () => voice,
      get_tts_settings: () => tts,
      get_wake_word_settings: () => wake,
      save_voice_settings: () => null,
      save_tts_settings: () => null,
      list_input_devices: () => ["USB-Mikrofon", "Headset"],
      list_output_devices: () => ["Lautsprecher", "Headset"],
      speech_model_status: () => ({ path: modelPath, state: "ready", detail: "" }),
      cancel_listening: () => null,
      stop_speaking: () => null,
      ...answers,
    },
    { category: "voice" },
  );
}

describe("the voice cards", () => {
  it("records the push-to-talk key, skipping a lone modifier", async () => {
    const { calls } = renderVoice();
    fireEvent.click(await findEnabledButton("Alt+Space"));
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
    fireEvent.click(await findEnabledButton("Auf Systemstandard zurücksetzen"));
    await waitFor(() => expect(screen.queryByText(/Mikrofon-Kanal/)).toBeNull());
    expect(calls("save_tts_settings")[0][1]).toEqual({ settings: { ...tts, outputDevice: null } });
  });

  it("shows the follow-up window off at 0 and keeps barge-in usable while the wake word is off", async () => {
    renderVoice();
    await screen.findByText("Gesprächsmodus — Anschlussfrage ohne erneutes „Mirevast“ (aus)");
    expect(screen.getByRole("combobox", { name: "Bestätigung nach „Mirevast“" })).toHaveProperty("disabled", true);
    expect(screen.getByRole("combobox", { name: "Unterbrechen (Barge-in)" })).toHaveProperty("disabled", false);
  });

  it("gives the wake word its own microphone and shows when the listener heard it", async () => {
    useVoiceActionsStore.setState({ wakeStatus: { state: "listening" } });
    const { bridge, calls } = renderVoice({
      get_wake_word_settings: () => ({ ...wake, enabled: true }),
      save_wake_word_settings: () => null,
    });
    fireEvent.click(await findEnabledButton("Mikrofon für das Aktivierungswort"));
    fireEvent.click(within(screen.getByRole("listbox")).getByRole("option", { name: "Headset" }));
    await waitFor(() => expect(calls("save_wake_word_settings")).toHaveLength(1));
    expect(calls("save_wake_word_settings")[0][1]).toEqual({ settings: { ...wake, enabled: true, inputDevice: "Headset" } });

    await screen.findByText("Sag das Aktivierungswort — hier erscheint, wann es erkannt wurde.");
    act(() => bridge.emit("voice-dialog-state-changed", { type: "transition_rejected", from: "listening", attempted: "wake_detected" }));
    expect(screen.queryByText(/^Erkannt um/)).toBeNull();
    act(() => bridge.emit("voice-dialog-state-changed", { type: "state_changed", from: "armed", to: "wake_detected" }));
    expect(screen.getByText(/^Erkannt um \d{2}:\d{2}:\d{2}$/)).toBeTruthy();
  });

  it("chooses a device with the keyboard, wrapping round, and saves it", async () => {
    const { calls } = renderVoice();
    const microphone = await screen.findByRole("button", { name: "Mikrofon" });
    await waitFor(() => expect(microphone.textContent).toBe("Systemstandard"));
    fireEvent.keyDown(microphone, { key: "ArrowDown" });
    expect(optionTexts()).toEqual(["Systemstandard", "USB-Mikrofon", "Headset"]);
    fireEvent.keyDown(microphone, { key: "ArrowUp" });
    fireEvent.keyDown(microphone, { key: "Enter" });
    await waitFor(() => expect(calls("save_voice_settings")).toHaveLength(1));
    expect(calls("save_voice_settings")[0][1]).toEqual({ settings: { ...voice, inputDevice: "Headset" } });
    expect(screen.queryByRole("listbox")).toBeNull();

    const output = screen.getByRole("button", { name: "Ausgabegerät" });
    expect(output.textContent).toBe("Auswählen…");
    fireEvent.click(output);
    fireEvent.keyDown(output, { key: "Escape" });
    expect(screen.queryByRole("listbox")).toBeNull();
    fireEvent.click(output);
    fireEvent.click(within(screen.getByRole("listbox")).getByRole("option", { name: "Systemstandard" }));
    await waitFor(() => expect(calls("save_tts_settings")).toHaveLength(1));
    expect(calls("save_tts_settings")[0][1]).toEqual({ settings: { ...tts, outputDevice: null } });
  });

  it("offers the default alone when a device list fails", async () => {
    renderVoice({ list_input_devices: () => Promise.reject({ message: "kein Server" }) });
    fireEvent.click(await findEnabledButton("Mikrofon"));
    expect(optionTexts()).toEqual(["Systemstandard"]);
  });

  const unloadable = `Das Sprachmodell ${modelPath} lässt sich nicht laden. Es muss ein whisper.cpp-Modell im ggml-Format (etwa ggml-small.bin) sein; ersetze eine beschädigte Datei. Den genauen Grund nennt das Protokoll.`;
  it.each([
    [
      "missing",
      "",
      `Kein Offline-Sprachmodell installiertLege ein whisper.cpp-Modell im ggml-Format (etwa ggml-small.bin) genau hier ab: ${modelPath}Push-to-Talk und das Aktivierungswort „Mirevast“ brauchen es, um das Gesagte zu verstehen.`,
    ],
    ["unloadable", unloadable, `Das Offline-Sprachmodell lässt sich nicht laden${unloadable}Push-to-Talk und das Aktivierungswort „Mirevast“ brauchen es, um das Gesagte zu verstehen.`],
  ])("names the model's place and kind when it is %s, and sends nobody to a button that cannot help", async (state, detail, text) => {
    renderVoice({ speech_model_status: () => ({ path: modelPath, state, detail }) });
    expect((await screen.findByRole("status")).textContent).toBe(text);
  });

  it("calls the model present once it has loaded, and checks again when the window is back in focus", async () => {
    let state = "missing";
    const { calls } = renderVoice({ speech_model_status: () => ({ path: modelPath, state, detail: "" }) });
    await screen.findByText("Kein Offline-Sprachmodell installiert");
    state = "ready";
    act(() => void window.dispatchEvent(new Event("focus")));
    await screen.findByText("Offline-Sprachmodell vorhanden:");
    expect(screen.getByText(modelPath).tagName).toBe("CODE");
    expect(calls("speech_model_status")).toHaveLength(2);
  });

  it("says under the wake word's switch whether its listener hears, and why not", async () => {
    useVoiceActionsStore.setState({ wakeStatus: { state: "failed", reason: "no_audio_service", detail: "" } });
    renderVoice({ get_wake_word_settings: () => ({ ...wake, enabled: true }) });
    expect((await screen.findByText("Aktivierungswort hört nicht: Kein Audiodienst")).parentElement?.textContent).toBe(
      "Aktivierungswort hört nicht: Kein AudiodienstPipeWire oder PulseAudio antwortet nicht. Melde dich ab und wieder an oder starte den PC neu.",
    );
    expect(screen.queryByText(/^Sag das Aktivierungswort/)).toBeNull();
    act(() => useVoiceActionsStore.setState({ wakeStatus: { state: "listening" } }));
    await screen.findByText("Hört zu — sag „Mirevast“.");
    screen.getByText("Sag das Aktivierungswort — hier erscheint, wann es erkannt wurde.");
  });

  it("reads the wake word's switch again when the listener turned it off for a missing model", async () => {
    let enabled = true;
    renderVoice({ get_wake_word_settings: () => ({ ...wake, enabled }) });
    const toggle = await screen.findByRole("switch", { name: "Aktivierungswort aktivieren" });
    expect(toggle.getAttribute("aria-checked")).toBe("true");
    enabled = false;
    act(() => useVoiceActionsStore.setState({ wakeStatus: { state: "failed", reason: "model_missing", detail: "/daten/models/wake" } }));
    await waitFor(() => expect(toggle.getAttribute("aria-checked")).toBe("false"));
    screen.getByText("Lege encoder.onnx und keywords.txt in den Ordner /daten/models/wake und schalte das Aktivierungswort wieder ein.");
  });

  it("runs the microphone test with a live bar until it is stopped", async () => {
    const test = streamed();
    const { calls } = renderVoice({ start_microphone_test: test.answer });
    const group = await screen.findByRole("group", { name: "Mikrofontest" });
    fireEvent.click(within(group).getByRole("button", { name: "Testen" }));
    expect(calls("start_microphone_test")[0][1]).toMatchObject({ deviceName: null });
    within(group).getByText("Sprich jetzt — der Balken muss ausschlagen.");
    const meter = within(group).getByRole("meter", { name: "Mikrofonpegel" });
    test.send({ type: "listening" });
    test.send({ type: "level", value: 0.42 });
    expect(meter.getAttribute("aria-valuenow")).toBe("42");
    test.send({ type: "level", value: 3 });
    expect(meter.getAttribute("aria-valuenow")).toBe("100");
    fireEvent.click(within(group).getByRole("button", { name: "Stopp" }));
    expect(calls("cancel_listening")).toHaveLength(1);
    expect(meter.getAttribute("aria-valuenow")).toBe("0");
    test.send({ type: "level", value: 0.5 });
    expect(meter.getAttribute("aria-valuenow")).toBe("0");
  });

  it.each([
    ["an error message for a missing device", { type: "error", kind: "no_microphone" }, null, "Dieses Mikrofon wurde nicht gefunden. Wähle oben ein anderes Gerät."],
    ["an error message of another kind", { type: "error", kind: "audio_device" }, null, "Das Mikrofon konnte nicht geöffnet werden."],
    ["a refusal in plain text", null, "Es wird bereits zugehört.", "Es wird bereits zugehört."],
    ["a refusal as an object", null, { message: "x" }, "Das Mikrofon konnte nicht geöffnet werden."],
  ])("ends the microphone test on %s", async (_case, message, refusal, text) => {
    const test = streamed();
    renderVoice({ start_microphone_test: test.answer });
    const group = await screen.findByRole("group", { name: "Mikrofontest" });
    fireEvent.click(within(group).getByRole("button", { name: "Testen" }));
    if (message) test.send(message);
    if (refusal) test.refuse(refusal);
    await within(group).findByText(text);
    within(group).getByRole("button", { name: "Testen" });
  });

  it("speaks the sample in the voice test until it is done", async () => {
    const speech = streamed();
    const { calls } = renderVoice({ speak_text: speech.answer });
    const group = await screen.findByRole("group", { name: "Stimme testen" });
    fireEvent.click(within(group).getByRole("button", { name: "Testen" }));
    expect(calls("speak_text")[0][1]).toMatchObject({ text: expect.stringContaining("Mirevast") });
    speech.send({ type: "synthesizing" });
    speech.send({ type: "speaking", sentence: "Hallo Anna, ich bin Mirevast, dein Assistent." });
    within(group).getByRole("button", { name: "Stopp" });
    speech.send({ type: "done" });
    await within(group).findByRole("button", { name: "Testen" });
    expect(within(group).queryByRole("alert")).toBeNull();
  });

  it.each([
    ["no local voice", "model_unavailable", "Keine lokale Stimme gefunden. Lege eine Stimme (.onnx und .onnx.json) in den Ordner models/voices."],
    ["a failed synthesis", "synthesis_failed", "Sprachausgabe fehlgeschlagen."],
  ])("names %s in the voice test, even after the call's refusal", async (_case, kind, text) => {
    const speech = streamed();
    renderVoice({ speak_text: speech.answer });
    const group = await screen.findByRole("group", { name: "Stimme testen" });
    fireEvent.click(within(group).getByRole("button", { name: "Testen" }));
    speech.refuse({ message: "abgelehnt" });
    speech.send({ type: "error", kind, message: "abgelehnt" });
    await within(group).findByText(text);
  });

  it("stops the voice test with stop_speaking and ignores what the stopped one still says", async () => {
    const speech = streamed();
    const { calls } = renderVoice({ speak_text: speech.answer });
    const group = await screen.findByRole("group", { name: "Stimme testen" });
    fireEvent.click(within(group).getByRole("button", { name: "Testen" }));
    fireEvent.click(within(group).getByRole("button", { name: "Stopp" }));
    expect(calls("stop_speaking")).toHaveLength(1);
    speech.send({ type: "error", kind: "synthesis_failed", message: "spät" });
    expect(within(group).queryByRole("alert")).toBeNull();
  });

  it("keeps the voice test off while speech output is off", async () => {
    renderVoice({ get_tts_settings: () => ({ ...tts, enabled: false }) });
    const group = await screen.findByRole("group", { name: "Stimme testen" });
    expect(within(group).getByRole("button", { name: "Testen" })).toHaveProperty("disabled", true);
  });
});
