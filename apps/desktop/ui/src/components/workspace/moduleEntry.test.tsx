import { fireEvent, render, screen } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { pageDefinitions } from "../../navigation/pageDefinitions";
import { installFakeTransport } from "../../testing/fakeTransport";
import { ModuleWorkspace } from "./ModuleWorkspace";

const seenKey = "mirevast.module-entry-seen.banking";

function renderModule(onBack = vi.fn()) {
  const entry = { index: "003", description: "Banking, Cashflow und Rechnungen an einem Ort.", highlights: ["Cashflow & Saldo", "Transaktionen"], onBack };
  const view = (
    <ModuleWorkspace page={pageDefinitions.banking} title="Banking & Scale" subtitle="Kontoauszüge." insight={null} entry={entry}>
      <p>Inhalt der Seite</p>
    </ModuleWorkspace>
  );
  return { ...render(view), view, onBack };
}

beforeEach(() => {
  sessionStorage.removeItem(seenKey);
  installFakeTransport({});
});

describe("the module entry splash", () => {
  it("stands before the module until it is opened, and not again in this run", () => {
    const { unmount, view, onBack } = renderModule();
    expect(screen.getByText("MIREVAST · 003")).toBeTruthy();
    expect(screen.getByRole("heading", { name: "Banking & Scale" })).toBeTruthy();
    expect(screen.getAllByRole("listitem").map((item) => item.textContent)).toEqual(["Cashflow & Saldo", "Transaktionen"]);
    expect(screen.queryByText("Inhalt der Seite")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "← Zurück" }));
    expect(onBack).toHaveBeenCalledOnce();
    expect(sessionStorage.getItem(seenKey)).toBeNull();

    fireEvent.click(screen.getByRole("button", { name: "Banking & Scale öffnen" }));
    expect(screen.getByText("Inhalt der Seite")).toBeTruthy();
    expect(sessionStorage.getItem(seenKey)).toBe("1");
    unmount();
    render(view);
    expect(screen.getByText("Inhalt der Seite")).toBeTruthy();
    expect(screen.queryByText("MIREVAST · 003")).toBeNull();
  });
});
