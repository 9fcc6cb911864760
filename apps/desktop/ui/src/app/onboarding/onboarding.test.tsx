import { fireEvent, render, renderHook, screen, waitFor } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { CustomerVoice } from "../../client/types";
import { installFakeTransport } from "../../testing/fakeTransport";
import { AiSetupWizard } from "./AiSetupWizard";
import { isTourDone } from "./onboardingFlags";
import { ProductTour } from "./ProductTour";
import { useTourDue } from "./useTourDue";
import { splashMayLeave } from "./splashTiming";
import { WelcomeSplash } from "./WelcomeSplash";
import { findEnabledButton } from "../../testing/enabledButton";

afterEach(() => {
  localStorage.clear();
  vi.restoreAllMocks();
});

describe("the splash's timing", () => {
  it.each([
    [4199, true, false],
    [4200, true, true],
    [5999, false, false],
    [6000, false, true],
  ])("at %i ms with the tasks settled %s it may leave: %s", (elapsed, settled, leaves) => {
    expect(splashMayLeave(elapsed, settled)).toBe(leaves);
  });
});

describe("the welcome splash", () => {
  it("hides the page beneath while it stands and shows it as it fades", () => {
    installFakeTransport({ get_general_settings: () => ({}), get_provider_settings: () => ({}) });
    const { unmount } = render(<WelcomeSplash onClosed={vi.fn()} />);
    const root = document.documentElement.classList;
    expect(root.contains("mv-splash-covers")).toBe(true);
    fireEvent.click(screen.getByRole("button", { name: "Weiter zu Mirevast" }));
    expect(root.contains("mv-splash-covers")).toBe(false);
    unmount();
  });
});

describe("the product tour", () => {
  it("is not skipped by the key that closes the splash above it", async () => {
    installFakeTransport({ get_general_settings: () => ({}), get_provider_settings: () => ({}) });
    const finished = vi.fn();
    const closed = vi.fn();
    render(
      <MemoryRouter>
        <ProductTour onFinished={finished} />
        <WelcomeSplash onClosed={closed} />
      </MemoryRouter>,
    );
    fireEvent.keyDown(document.body, { key: "Escape" });
    await waitFor(() => expect(closed).toHaveBeenCalled());
    expect(finished).not.toHaveBeenCalled();
    expect(isTourDone()).toBe(false);
  });

  it("counts skipping as done, here and on the profile", () => {
    const { invoke } = installFakeTransport({ save_product_tour_done: () => null });
    const finished = vi.fn();
    render(
      <MemoryRouter>
        <ProductTour onFinished={finished} />
      </MemoryRouter>,
    );
    fireEvent.click(screen.getByRole("button", { name: "Überspringen" }));
    expect(finished).toHaveBeenCalled();
    expect(isTourDone()).toBe(true);
    expect(invoke).toHaveBeenCalledWith("save_product_tour_done", {});
  });

  // A served page back on another port has empty storage: the profile's flag decides.
  it.each([
    [true, "done"],
    [false, "due"],
    [null, "due"],
  ] as const)("with empty storage follows the profile's flag %s", async (done, state) => {
    installFakeTransport(done === null ? {} : { get_product_tour_done: () => done });
    const { result } = renderHook(() => useTourDue());
    expect(result.current.state).toBe("asking");
    await waitFor(() => expect(result.current.state).toBe(state));
    expect(isTourDone()).toBe(done === true);
  });
});

function voice(id: string, change: Partial<CustomerVoice> = {}): CustomerVoice {
  const gender = id.startsWith("male") ? "male" : "female";
  return { id, gender, local: false, available: false, auditionable: false, verified: false, state: "noService", detail: "", ...change };
}
// No voice service and no voice of this PC's own: none can be chosen.
const noneHere = ["male_1", "male_2", "female_1", "female_2"].map((id) =>
  voice(id, { local: true, state: "noVoiceMapped", detail: "Diese Stimme ist auf diesem Gerät nicht installiert." }),
);

// Plays every preview "to the end" once the test says so.
function fakeAudio() {
  const played: HTMLMediaElement[] = [];
  vi.spyOn(HTMLMediaElement.prototype, "play").mockImplementation(function (this: HTMLMediaElement) {
    played.push(this);
    return Promise.resolve();
  });
  vi.spyOn(HTMLMediaElement.prototype, "pause").mockImplementation(() => {});
  URL.createObjectURL = vi.fn(() => "blob:preview");
  URL.revokeObjectURL = vi.fn();
  return played;
}

describe("the AI-setup wizard", () => {
  it("needs a gender and a valid name, and goes on without a voice when none is offered", async () => {
    const identity = { preferredAddress: "", assistantName: "", userGender: "", voiceId: "", setupCompleted: false, voiceSetupRequired: false };
    const bridge = installFakeTransport({
      get_ai_identity: () => identity,
      list_customer_voices: () => noneHere,
      save_ai_identity: ({ identity: sent }) => sent,
    });
    const saved = vi.fn();
    render(<AiSetupWizard onSaved={saved} />);
    const next = screen.getByRole("button", { name: "Weiter" });
    expect(next).toHaveProperty("disabled", true);
    fireEvent.click(await findEnabledButton("Weiblich"));
    fireEvent.click(next);
    const name = screen.getByPlaceholderText("Frei wählbar");
    fireEvent.change(name, { target: { value: "L\u200b" } });
    expect(screen.getByRole("button", { name: "Weiter" })).toHaveProperty("disabled", true);
    fireEvent.change(name, { target: { value: "Lina" } });
    fireEvent.click(screen.getByRole("button", { name: "Weiter" }));
    expect(screen.getAllByText("Diese Stimme ist auf diesem Gerät nicht installiert.")).toHaveLength(4);
    screen.getByText(/liest nichts vor/);
    expect(screen.getByRole("button", { name: /Weiblich 1/ })).toHaveProperty("disabled", true);
    fireEvent.click(screen.getByRole("button", { name: "Ohne Stimme fortfahren" }));
    await waitFor(() => expect(saved).toHaveBeenCalled());
    expect(bridge.invoke.mock.calls.find(([called]) => called === "save_ai_identity")?.[1]).toEqual({
      identity: { ...identity, userGender: "female", assistantName: "Lina", voiceId: "", setupCompleted: true, voiceSetupRequired: true },
    });
  });

  it("offers the voices in their groups, plays a local voice's greeting and saves the chosen voice", async () => {
    const played = fakeAudio();
    const identity = { preferredAddress: "Jana", assistantName: "Lina", userGender: "female", voiceId: "", setupCompleted: false, voiceSetupRequired: true };
    const bridge = installFakeTransport({
      get_ai_identity: () => identity,
      list_customer_voices: () => [
        voice("female_1", { local: true, available: true, auditionable: true, verified: true }),
        voice("female_2", { detail: "Für diese Stimme ist auf dem Server keine Stimme hinterlegt." }),
      ],
      preview_local_voice: () => btoa("RIFF"),
      save_ai_identity: ({ identity: sent }) => sent,
    });
    const saved = vi.fn();
    render(<AiSetupWizard onSaved={saved} />);
    // The stored identity fills the fields once it has loaded.
    await waitFor(() => expect(screen.getByRole("button", { name: "Weiter" })).toHaveProperty("disabled", false));
    fireEvent.click(screen.getByRole("button", { name: "Weiter" }));
    fireEvent.click(screen.getByRole("button", { name: "Weiter" }));

    expect(screen.getByRole("region", { name: "Weibliche Stimmen (2)" })).toBeTruthy();
    expect(screen.queryByRole("region", { name: /Männliche Stimmen/ })).toBeNull();
    expect(screen.queryByRole("button", { name: "Ohne Stimme fortfahren" })).toBeNull();
    const previews = screen.getAllByRole("button", { name: "Hörprobe" });
    expect(previews[1]).toHaveProperty("disabled", true);
    fireEvent.click(previews[0]);
    await waitFor(() => expect(played).toHaveLength(1));
    expect(bridge.invoke).toHaveBeenCalledWith("preview_local_voice", { text: "Hallo Jana, ich bin Lina. Ich bin bereit.", speed: 1.45, voiceId: "female_1" });
    expect(played[0].playbackRate).toBe(1);
    expect(screen.getByRole("button", { name: "Hörprobe stoppen" })).toBeTruthy();
    fireEvent(played[0], new Event("ended"));
    await waitFor(() => expect(screen.getAllByRole("button", { name: "Hörprobe" })).toHaveLength(2));

    expect(screen.getByRole("button", { name: "Weiter" })).toHaveProperty("disabled", true);
    fireEvent.click(screen.getByRole("button", { name: /Weiblich 1/ }));
    expect(screen.getByText("Gewählt")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Weiter" }));
    fireEvent.click(screen.getByRole("button", { name: "Mirevast einrichten" }));
    await waitFor(() => expect(saved).toHaveBeenCalled());
    expect(saved.mock.calls[0][0]).toMatchObject({ voiceId: "female_1", setupCompleted: true, voiceSetupRequired: false });
  });

  it("says a cloud voice cannot be heard while no voice service is configured, and checks the voices again", async () => {
    fakeAudio();
    let catalogue = [voice("male_1", { available: true, auditionable: true, detail: "Sprachdienst nicht erreichbar — Hörprobe entscheidet." })];
    installFakeTransport({
      get_ai_identity: () => ({ preferredAddress: "", assistantName: "Max", userGender: "male", voiceId: "", setupCompleted: false, voiceSetupRequired: false }),
      list_customer_voices: () => catalogue,
      voice_backend_token: () => null,
    });
    render(<AiSetupWizard onSaved={vi.fn()} />);
    // The stored identity fills the fields once it has loaded.
    await waitFor(() => expect(screen.getByRole("button", { name: "Weiter" })).toHaveProperty("disabled", false));
    fireEvent.click(screen.getByRole("button", { name: "Weiter" }));
    fireEvent.click(screen.getByRole("button", { name: "Weiter" }));
    fireEvent.click(screen.getByRole("button", { name: "Hörprobe" }));
    expect(await screen.findByRole("alert")).toHaveProperty("textContent", "Diese Stimme ist im Sprachdienst noch nicht eingerichtet.");

    catalogue = [voice("male_1", { available: true, auditionable: true, verified: true })];
    fireEvent.click(screen.getByRole("button", { name: "Stimmen erneut prüfen" }));
    await waitFor(() => expect(screen.queryByText("Sprachdienst nicht erreichbar — Hörprobe entscheidet.")).toBeNull());
  });
});
