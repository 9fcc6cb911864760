import { act, fireEvent, render, screen } from "@testing-library/react";
import i18n from "i18next";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ErrorBoundary } from "./ErrorBoundary";

function Faulty({ message }: { message: string }): never {
  throw new Error(message);
}

afterEach(async () => {
  await i18n.changeLanguage("de");
});

// React reports caught render errors on the console; the boundary is what we test.
const quiet = () => vi.spyOn(console, "error").mockImplementation(() => {});

describe("ErrorBoundary", () => {
  it("shows the page's error view and reports the error redacted", () => {
    quiet();
    const onError = vi.fn();
    render(
      <ErrorBoundary label="Rechnungen" onError={onError} onGoHome={() => {}}>
        <Faulty message="an a@b.de über 1.234,56 €" />
      </ErrorBoundary>,
    );
    expect(screen.getByRole("alert").textContent).toContain("„Rechnungen“ konnte nicht geladen werden");
    expect(screen.getByText(/Der Rest von Mirevast läuft weiter/)).toBeTruthy();
    expect(screen.getByRole("button", { name: "Zur Startseite" })).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Neu laden" })).toBeNull();
    expect(onError).toHaveBeenCalledOnce();
    const report = onError.mock.calls[0][0];
    expect(report.label).toBe("Rechnungen");
    expect(report.message).toBe("Error: an [redacted:email] über [redacted:amount]");
    expect(report.stack).toContain("Faulty");
  });

  it("reports again when a retry fails again", () => {
    quiet();
    const onError = vi.fn();
    render(
      <ErrorBoundary onError={onError}>
        <Faulty message="weiter kaputt" />
      </ErrorBoundary>,
    );
    expect(screen.getByRole("alert").textContent).toContain("Dieser Bereich konnte nicht geladen werden");
    fireEvent.click(screen.getByRole("button", { name: "Erneut versuchen" }));
    expect(screen.getByRole("alert")).toBeTruthy();
    expect(onError).toHaveBeenCalledTimes(2);
  });

  it("mounts the tree afresh on retry once the fault is gone", () => {
    quiet();
    let broken = true;
    function Flaky() {
      if (broken) throw new Error("einmal");
      return <p>wieder da</p>;
    }
    render(
      <ErrorBoundary>
        <Flaky />
      </ErrorBoundary>,
    );
    broken = false;
    fireEvent.click(screen.getByRole("button", { name: "Erneut versuchen" }));
    expect(screen.getByText("wieder da")).toBeTruthy();
  });

  it("offers a reload in the app scope and translates when the language changes", async () => {
    quiet();
    render(
      <ErrorBoundary scope="app">
        <Faulty message="x" />
      </ErrorBoundary>,
    );
    expect(screen.getByRole("alert").textContent).toContain("Mirevast konnte nicht geladen werden");
    expect(screen.getByRole("button", { name: "Neu laden" })).toBeTruthy();
    await act(() => i18n.changeLanguage("en"));
    expect(screen.getByRole("alert").textContent).toContain("Mirevast could not be loaded");
    expect(screen.getByRole("button", { name: "Reload" })).toBeTruthy();
  });

  it("shows and copies the redacted details", async () => {
    quiet();
    const writeText = vi.fn(async (_text: string) => {});
    vi.stubGlobal("navigator", { ...navigator, clipboard: { writeText } });
    render(
      <ErrorBoundary>
        <Faulty message="Schlüssel sk-abcdefghijkl" />
      </ErrorBoundary>,
    );
    fireEvent.click(screen.getByRole("button", { name: "Technische Details anzeigen" }));
    expect(screen.getByText(/Beträge, IBANs/)).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Details kopieren" }));
    await screen.findByRole("button", { name: "Kopiert" });
    const copied = writeText.mock.calls[0][0];
    expect(copied.startsWith("Error: Schlüssel [redacted:token]\n\nError: Schlüssel [redacted:token]\n")).toBe(true);
    expect(copied).not.toContain("sk-abc");
    vi.unstubAllGlobals();
  });
});
