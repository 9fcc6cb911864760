import { fireEvent, render as renderView, screen, waitFor } from "@testing-library/react";
import type { ReactElement } from "react";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { afterEach, describe, expect, it, vi } from "vitest";
import { installFakeTransport } from "../../testing/fakeTransport";
import { resetStores } from "../../testing/resetStores";
import { CodingPage } from "./CodingPage";
import type { CheckItem } from "./codingTypes";

// The page inside a router; the settings route shows the category it was asked to open.
function SettingsStandIn() {
  return <p>Einstellungen: {(useLocation().state as { category?: string } | null)?.category}</p>;
}
const render = (page: ReactElement) =>
  renderView(
    <MemoryRouter initialEntries={["/coding"]}>
      <Routes>
        <Route path="/coding" element={page} />
        <Route path="/settings" element={<SettingsStandIn />} />
      </Routes>
    </MemoryRouter>,
  );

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

describe("the preview in the browser", () => {
  const program = (appKey: string, displayName: string, status: string, capabilities: string[], kind = "browser", installed = true) => ({
    appKey,
    displayName,
    kind,
    status,
    capabilities,
    installed,
  });
  const previewing = (programs: unknown[]) =>
    withProject({
      coding_check: () => [],
      coding_preview_path: () => "/daten/projekte/lokal/meine-seite/index.html",
      app_control_list: () => programs,
      app_control_open_path: () => "Mozilla Firefox ← /daten/projekte/lokal/meine-seite/index.html",
    });

  it("opens in the first browser released to open files, after the check", async () => {
    const transport = previewing([
      program("file_manager", "Datei-Explorer", "allowed", ["open_path"], "file_manager"),
      program("browser.chrome", "Google Chrome", "allowed", ["launch"]),
      program("browser.edge", "Microsoft Edge", "allowed", ["open_path"], "browser", false),
      program("browser.firefox", "Mozilla Firefox", "allowed", ["launch", "open_path"]),
      program("browser.brave", "Brave", "allowed", ["open_path"]),
    ]);
    render(<CodingPage />);
    await clickWhenEnabled(/meine-seite/);
    await clickWhenEnabled("Statische Vorschau öffnen");
    expect(await screen.findByText("Im Browser geöffnet (Mozilla Firefox):")).toBeTruthy();
    expect(screen.getByText("/daten/projekte/lokal/meine-seite/index.html")).toBeTruthy();
    expect(transport.invoke).toHaveBeenCalledWith("app_control_open_path", {
      appKey: "browser.firefox",
      target: "/daten/projekte/lokal/meine-seite/index.html",
    });
    const names = transport.invoke.mock.calls.map(([name]) => name);
    expect(names.indexOf("coding_check")).toBeLessThan(names.indexOf("app_control_open_path"));
    expect(screen.queryByRole("button", { name: "Zum Programmzugriff" })).toBeNull();
  });

  it.each([
    ["no browser is released", [program("browser.chrome", "Google Chrome", "denied", []), program("vscode", "Visual Studio Code", "allowed", ["open_path"], "desktop_app")], "Zum Öffnen im Browser fehlt eine Freigabe: Gib unter Programmzugriff einen Browser frei."],
    ["the released browser may not open files", [program("browser.brave", "Brave", "allowed", ["launch"])], "Zum Öffnen im Browser fehlt eine Freigabe: Brave darf noch keine Datei oder Adresse öffnen."],
  ])("names the missing release when %s and leads to program access", async (_case, programs, text) => {
    const transport = previewing(programs);
    render(<CodingPage />);
    await clickWhenEnabled(/meine-seite/);
    await clickWhenEnabled("Statische Vorschau öffnen");
    expect(await screen.findByText(text, { exact: false })).toBeTruthy();
    expect(screen.getByText("/daten/projekte/lokal/meine-seite/index.html")).toBeTruthy();
    expect(transport.invoke).not.toHaveBeenCalledWith("app_control_open_path", expect.anything());
    fireEvent.click(screen.getByRole("button", { name: "Zum Programmzugriff" }));
    expect(await screen.findByText("Einstellungen: programs")).toBeTruthy();
  });
});
