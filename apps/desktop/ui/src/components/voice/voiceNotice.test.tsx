import { act, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { useLiveVoiceStore } from "../../client/voice/liveVoiceStore";
import { useMicStore } from "../../client/voice/voiceStores";
import { VoiceControls } from "./VoiceControls";

const micStart = useMicStore.getState();
const liveStart = useLiveVoiceStore.getState();
afterEach(() => {
  useMicStore.setState(micStart, true);
  useLiveVoiceStore.setState(liveStart, true);
});

const notice = () => document.querySelector(".mv-voice-notice")!;

describe("the voice buttons' notice", () => {
  it("shows what went wrong on this page under the buttons, and nothing of another page", () => {
    useMicStore.getState().setNotice("Für die Offline-Spracherkennung fehlt das Sprachmodell.");
    useLiveVoiceStore.getState().setError("Sprachdienst ist in dieser Version nicht konfiguriert.");
    const page = render(<VoiceControls />);
    // Both arose before this page was built: the buttons are ready, nothing stands under them.
    expect(notice().textContent).toBe("");
    expect(screen.getByText("Sprachmodus starten")).toBeTruthy();

    act(() => useLiveVoiceStore.getState().setError("Mikrofonzugriff wurde verweigert."));
    act(() => useMicStore.getState().setError("Kein Mikrofon gefunden."));
    expect([...notice().children].map((line) => line.textContent)).toEqual(["Mikrofonzugriff wurde verweigert.", "Kein Mikrofon gefunden."]);
    expect(screen.getByText("Sprachfehler")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Sprachmodus" }).title).toBe("Mikrofonzugriff wurde verweigert.");

    page.unmount();
    render(<VoiceControls />);
    expect(notice().textContent).toBe("");
  });
});
