import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { installFakeTransport } from "../../testing/fakeTransport";
import { resetStores } from "../../testing/resetStores";
import { CodingPage } from "./CodingPage";
import type { CheckItem } from "./codingTypes";

afterEach(() => {
  resetStores();
  vi.restoreAllMocks();
});

const item = (message: string, fix: string | null, manual: string | null = null): CheckItem => ({
  file: "index.html",
  line: 3,
  message,
  fix,
  manual,
});

const broken = [
  item("<div> wird nie geschlossen.", "</div> in index.html vor Zeile 7 einfügen."),
  item("</span> ohne passendes <span>.", null, "Dafür gibt es keine sichere automatische Korrektur — bitte von Hand ändern."),
  item("Verweist auf „x.png“, das es im Projekt nicht gibt.", null),
];

function withProject(extra = {}) {
  return installFakeTransport({
    coding_projects: () => [{ name: "meine-seite", files: 1, modifiedAt: null }],
    coding_files: () => [{ path: "index.html", bytes: 158 }],
    coding_read_file: () => "<p>alt</p>\n",
    coding_write_file: () => null,
    coding_check: () => broken,
    coding_fix: () => ({ applied: "</div> in index.html vor Zeile 7 einfügen.", file: "index.html", remaining: broken.slice(1) }),
    ...extra,
  });
}

async function clickWhenEnabled(name: string | RegExp) {
  const button = await screen.findByRole("button", { name });
  await waitFor(() => expect(button).toHaveProperty("disabled", false));
  fireEvent.click(button);
}

async function openIndex() {
  await clickWhenEnabled(/meine-seite/);
  await clickWhenEnabled("index.html");
  await waitFor(() => expect(screen.getByLabelText("Inhalt der Datei")).toHaveProperty("value", "<p>alt</p>\n"));
}

describe("the coding page", () => {
  it("saves an edited file, shows the check and applies a safe fix", async () => {
    const transport = withProject();
    render(<CodingPage />);
    await openIndex();
    fireEvent.change(screen.getByLabelText("Inhalt der Datei"), { target: { value: "<div>\n" } });
    expect(screen.getByText("ungespeichert")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Speichern" }));

    expect(await screen.findByText("Was die Vorschau stören würde")).toBeTruthy();
    expect(transport.invoke).toHaveBeenCalledWith("coding_write_file", { project: "meine-seite", path: "index.html", content: "<div>\n" });
    expect(screen.queryByText("ungespeichert")).toBeNull();
    expect(screen.getByText("index.html:3 — </span> ohne passendes <span>.")).toBeTruthy();
    expect(screen.getByText("(von Hand: Dafür gibt es keine sichere automatische Korrektur — bitte von Hand ändern.)")).toBeTruthy();
    expect(screen.getByText("(von Hand)")).toBeTruthy();

    await clickWhenEnabled("Korrigieren: </div> in index.html vor Zeile 7 einfügen.");
    expect(
      await screen.findByText("</div> in index.html vor Zeile 7 einfügen. Danach geprüft: 2 Punkt(e) übrig."),
    ).toBeTruthy();
    expect(transport.invoke).toHaveBeenCalledWith("coding_fix", {
      project: "meine-seite",
      file: "index.html",
      message: "<div> wird nie geschlossen.",
    });
    expect(screen.queryByText(/— <div> wird nie geschlossen\./)).toBeNull();
  });

  it("keeps the edited text when the discard question is answered no", async () => {
    withProject();
    render(<CodingPage />);
    await openIndex();
    fireEvent.change(screen.getByLabelText("Inhalt der Datei"), { target: { value: "neu" } });
    const confirm = vi.spyOn(window, "confirm").mockReturnValue(false);
    fireEvent.click(screen.getByRole("button", { name: "index.html" }));
    expect(confirm).toHaveBeenCalledWith("Ungespeicherte Änderungen verwerfen?");
    expect(screen.getByLabelText("Inhalt der Datei")).toHaveProperty("value", "neu");
    expect(screen.getByText("ungespeichert")).toBeTruthy();
  });

  it("creates a project from a requirement and shows the preview's path", async () => {
    const transport = withProject({
      coding_create_from_requirement: () => [],
      coding_check: () => [],
      coding_preview_path: () => "/daten/projekte/lokal/laden/index.html",
    });
    render(<CodingPage />);
    await screen.findByRole("button", { name: /meine-seite/ });
    fireEvent.change(screen.getByPlaceholderText("meine-seite"), { target: { value: " laden" } });
    fireEvent.change(screen.getByLabelText("Titel der Seite"), { target: { value: "Laden" } });
    fireEvent.change(screen.getByLabelText("Abschnitte"), { target: { value: "Zeiten: ab 10:00\nKontakt" } });
    fireEvent.change(screen.getByLabelText("Akzentfarbe"), { target: { value: "" } });
    await clickWhenEnabled("Projekt aus Anforderung anlegen");
    expect(await screen.findByText("Nichts gefunden.")).toBeTruthy();
    expect(transport.invoke).toHaveBeenCalledWith("coding_create_from_requirement", {
      name: " laden",
      requirement: {
        title: "Laden",
        tagline: "",
        sections: [
          { heading: "Zeiten", text: "ab 10:00" },
          { heading: "Kontakt", text: "" },
        ],
        contactEmail: null,
        accentColor: null,
      },
    });
    expect(transport.invoke).toHaveBeenCalledWith("coding_files", { project: "laden" });

    await clickWhenEnabled("Statische Vorschau öffnen");
    expect(await screen.findByText("/daten/projekte/lokal/laden/index.html")).toBeTruthy();
  });

  it("shows a failing listing in the alert line", async () => {
    installFakeTransport({
      coding_projects: () => {
        throw { message: "Kein Konto bestimmt. Inhalte können ohne Konto nicht zugeordnet werden." };
      },
    });
    render(<CodingPage />);
    expect((await screen.findByRole("alert")).textContent).toBe(
      "Kein Konto bestimmt. Inhalte können ohne Konto nicht zugeordnet werden.",
    );
  });
});
