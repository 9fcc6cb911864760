import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it } from "vitest";
import { useMicStore, useVoiceActionsStore } from "../../client/voice/voiceStores";
import { WakeWordToggle } from "../../components/voice/VoiceControls";
import { findEnabledButton } from "../../testing/enabledButton";
import { installFakeTransport } from "../../testing/fakeTransport";
import { listenForFollowUp } from "./useWakeWordEvents";

const actionsStart = useVoiceActionsStore.getState();
const micStart = useMicStore.getState();
beforeEach(() => {
  useVoiceActionsStore.setState(actionsStart, true);
  useMicStore.setState(micStart, true);
});

describe("the follow-up after a spoken answer", () => {
  it.each([
    ["wake_word", 1],
    ["push_to_talk", 0],
    ["typed", 0],
  ] as const)("after a %s turn asks the back end to listen %i time(s)", (origin, times) => {
    const back = installFakeTransport({ start_follow_up_listening: () => null });
    useMicStore.getState().setLastTurnOrigin(origin);
    listenForFollowUp();
    expect(back.invoke.mock.calls.filter(([name]) => name === "start_follow_up_listening")).toHaveLength(times);
  });
});

const stored = { enabled: false, inputDevice: "USB", acknowledgment: "both", followUpTimeoutSecs: 4, bargeInMode: "natural" };

describe("the wake-word toggle", () => {
  it("waits for the stored switch, then turns it and keeps the rest of the section", async () => {
    let section = stored;
    const back = installFakeTransport({
      get_wake_word_settings: () => section,
      save_wake_word_settings: (args) => {
        section = (args as { settings: typeof stored }).settings;
        return null;
      },
    });
    render(<WakeWordToggle />);
    expect(screen.getByRole("button", { name: "Aktivierungswort einschalten" })).toHaveProperty("disabled", true);
    useVoiceActionsStore.getState().setWakeEnabled(false);
    fireEvent.click(await findEnabledButton("Aktivierungswort einschalten"));
    const off = await screen.findByRole("button", { name: "Aktivierungswort ausschalten" });
    expect(off.getAttribute("aria-pressed")).toBe("true");
    expect(back.invoke).toHaveBeenCalledWith("save_wake_word_settings", { settings: { ...stored, enabled: true } });
    fireEvent.click(off);
    await screen.findByRole("button", { name: "Aktivierungswort einschalten" });
    await waitFor(() => expect(section).toEqual(stored));
  });

  it("stays as it was when the save fails", async () => {
    installFakeTransport({
      get_wake_word_settings: () => stored,
      save_wake_word_settings: () => Promise.reject({ message: "Datenbankfehler. Bitte versuche es erneut." }),
    });
    useVoiceActionsStore.getState().setWakeEnabled(false);
    render(<WakeWordToggle />);
    fireEvent.click(screen.getByRole("button", { name: "Aktivierungswort einschalten" }));
    await new Promise((settle) => setTimeout(settle, 20));
    expect(useVoiceActionsStore.getState().wakeEnabled).toBe(false);
  });
});
