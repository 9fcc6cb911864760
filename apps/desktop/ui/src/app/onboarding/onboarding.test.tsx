import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { afterEach, describe, expect, it, vi } from "vitest";
import { installFakeTransport } from "../../testing/fakeTransport";
import { AiSetupWizard } from "./AiSetupWizard";
import { isTourDone } from "./onboardingFlags";
import { ProductTour } from "./ProductTour";
import { splashMayLeave } from "./splashTiming";

afterEach(() => localStorage.clear());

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

describe("the product tour", () => {
  it("counts skipping as done", () => {
    const finished = vi.fn();
    render(
      <MemoryRouter>
        <ProductTour onFinished={finished} />
      </MemoryRouter>,
    );
    fireEvent.click(screen.getByRole("button", { name: "Überspringen" }));
    expect(finished).toHaveBeenCalled();
    expect(isTourDone()).toBe(true);
  });
});

describe("the AI-setup wizard", () => {
  it("needs a gender and a valid name, and goes on without a voice", async () => {
    const identity = { preferredAddress: "", assistantName: "", userGender: "", voiceId: "", setupCompleted: false, voiceSetupRequired: false };
    const bridge = installFakeTransport({ get_ai_identity: () => identity, save_ai_identity: ({ identity: sent }) => sent });
    const saved = vi.fn();
    render(<AiSetupWizard onSaved={saved} />);
    const next = screen.getByRole("button", { name: "Weiter" });
    expect(next).toHaveProperty("disabled", true);
    fireEvent.click(await screen.findByRole("button", { name: "Weiblich" }));
    fireEvent.click(next);
    const name = screen.getByPlaceholderText("Frei wählbar");
    fireEvent.change(name, { target: { value: "L\u200b" } });
    expect(screen.getByRole("button", { name: "Weiter" })).toHaveProperty("disabled", true);
    fireEvent.change(name, { target: { value: "Lina" } });
    fireEvent.click(screen.getByRole("button", { name: "Weiter" }));
    fireEvent.click(screen.getByRole("button", { name: "Ohne Stimme fortfahren" }));
    await waitFor(() => expect(saved).toHaveBeenCalled());
    expect(bridge.invoke.mock.calls.find(([called]) => called === "save_ai_identity")?.[1]).toEqual({
      identity: { ...identity, userGender: "female", assistantName: "Lina", voiceId: "", setupCompleted: false, voiceSetupRequired: true },
    });
  });
});
