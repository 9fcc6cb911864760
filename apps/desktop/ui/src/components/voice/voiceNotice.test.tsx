import { act, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { useLiveVoiceStore } from "../../client/voice/liveVoiceStore";
import { usePageVisitStore } from "../../client/voice/pageVisit";
import { useMicStore } from "../../client/voice/voiceStores";
import { VoiceControls } from "./VoiceControls";

const micStart = useMicStore.getState();
const liveStart = useLiveVoiceStore.getState();
const visitStart = usePageVisitStore.getState();
afterEach(() => {
  useMicStore.setState(micStart, true);
  useLiveVoiceStore.setState(liveStart, true);
  usePageVisitStore.setState(visitStart, true);
});

const notice = () => document.querySelector(".mv-voice-notice")!;
const lines = () => [...notice().children].map((line) => line.textContent);
const enterPage = () => act(() => usePageVisitStore.getState().enterPage());

describe("the voice buttons' notice", () => {
  it("shows what went wrong on this page under the buttons, also once they are built again, and nothing of another page", () => {
    useMicStore.getState().setNotice("Für die Offline-Spracherkennung fehlt das Sprachmodell.");
    useLiveVoiceStore.getState().setError("Sprachdienst ist in dieser Version nicht konfiguriert.");
    enterPage();
    const page = render(<VoiceControls />);
    // Both arose on the page before: the buttons are ready, nothing stands under them.
    expect(notice().textContent).toBe("");
    expect(screen.getByText("Sprachmodus starten")).toBeTruthy();

    act(() => useLiveVoiceStore.getState().setError("Mikrofonzugriff wurde verweigert."));
    act(() => useMicStore.getState().setError("Kein Mikrofon gefunden."));
    expect(lines()).toEqual(["Mikrofonzugriff wurde verweigert.", "Kein Mikrofon gefunden."]);
    expect(screen.getByText("Sprachfehler")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Sprachmodus" }).title).toBe("Mikrofonzugriff wurde verweigert.");

    // A wider window builds the buttons again in another place of the same page.
    page.unmount();
    render(<VoiceControls />);
    expect(lines()).toEqual(["Mikrofonzugriff wurde verweigert.", "Kein Mikrofon gefunden."]);

    enterPage();
    expect(notice().textContent).toBe("");
    expect(screen.getByText("Sprachmodus starten")).toBeTruthy();
  });
});
