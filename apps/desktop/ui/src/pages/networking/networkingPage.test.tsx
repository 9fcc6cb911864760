import { cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { t as translate } from "i18next";
import { MemoryRouter } from "react-router";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { InvokeName } from "../../client/transport";
import { installFakeTransport } from "../../testing/fakeTransport";
import { pagedAnswer } from "../../testing/pagedAnswer";
import { resetStores } from "../../testing/resetStores";
import { NetworkingPage } from "./NetworkingPage";
import { networkingInsight } from "./networkingInsight";
import type { Lead } from "./networkingTypes";

afterEach(() => {
  cleanup();
  resetStores();
  vi.restoreAllMocks();
});

type Answers = Partial<Record<InvokeName, (args: Record<string, unknown>) => unknown>>;

const lead = (id: number | string, displayName: string, status = "new", aiScore = 40): Lead => ({
  id,
  platform: "tiktok",
  platformUserId: `${displayName.toLowerCase()}.k`,
  displayName,
  status,
  aiScore,
});

const common = (cloud: boolean): Answers => ({
  get_cloud_session_status: () => ({ cloudEnabled: cloud, authenticated: cloud, email: cloud ? "olga@example.test" : null }),
  get_instagram_connection: () => null,
  get_tiktok_connection: () => null,
  get_default_outreach_template: () => ({ body: "Hi {name}", isDefault: true }),
  preview_outreach_message: ({ body, name }) => ({ text: String(body).replace("{name}", String(name ?? "{name}")), missing: name ? [] : ["name"] }),
  list_outreach_templates: () => [],
  list_cloud_outreach_templates: () => [],
});

function renderPage(answers: Answers) {
  const bridge = installFakeTransport(answers);
  render(
    <MemoryRouter>
      <NetworkingPage />
    </MemoryRouter>,
  );
  return { calls: (name: string) => bridge.invoke.mock.calls.filter(([called]) => called === name).map(([, args]) => args) };
}

describe("the networking page", () => {
  it("works the cloud's leads without search, edit or delete, and adds a lead trimmed", async () => {
    const leads = [lead("c1", "Anna", "new", 40), lead("c2", "<b>Ben</b>", "converted", 100)];
    const { calls } = renderPage({
      ...common(true),
      list_cloud_leads: pagedAnswer(() => leads),
      create_cloud_lead: (args) => {
        leads.push({ ...lead("c3", String(args.displayName)), platformUserId: String(args.platformUserId) });
        return leads[2];
      },
    });
    await screen.findByText("Anna");
    expect(screen.getByText("Cloud-Modus aktiv")).toBeTruthy();
    expect(screen.getByText("<b>Ben</b>")).toBeTruthy();
    expect(screen.getByText("Score 100")).toBeTruthy();
    expect(screen.queryByPlaceholderText(/Leads durchsuchen/)).toBeNull();
    expect(screen.queryByRole("button", { name: "Bearbeiten" })).toBeNull();
    expect(screen.queryByRole("button", { name: "Löschen" })).toBeNull();

    fireEvent.change(screen.getByLabelText("Nutzername/ID"), { target: { value: "  neu.k " } });
    fireEvent.click(screen.getByRole("button", { name: "Hinzufügen" }));
    expect(calls("create_cloud_lead")).toHaveLength(0); // the display name is still empty
    fireEvent.change(screen.getByLabelText("Anzeigename"), { target: { value: " Nora " } });
    fireEvent.click(screen.getByRole("button", { name: "Hinzufügen" }));
    await screen.findByText("Nora");
    expect(calls("create_cloud_lead")[0]).toEqual({ platform: "instagram", platformUserId: "neu.k", displayName: "Nora", sourceContentId: null });
    expect(calls("list_cloud_leads")[0]).toEqual({ status: null, offset: 0, limit: 20 });
  });

  it("refuses a lead signed out without the machine prefix and offers the sign-in", async () => {
    renderPage({
      ...common(false),
      list_leads: pagedAnswer([]),
      create_lead: () => {
        throw { message: "CLOUD_REQUIRED: Diese Version von Mirevast verlangt eine aktive Cloud-Verbindung für Geschäftsdaten." };
      },
    });
    fireEvent.change(await screen.findByLabelText("Nutzername/ID"), { target: { value: "neu.k" } });
    fireEvent.change(screen.getByLabelText("Anzeigename"), { target: { value: "Nora" } });
    fireEvent.click(screen.getByRole("button", { name: "Hinzufügen" }));
    const alert = await screen.findByRole("alert");
    expect(alert.textContent).toContain("Diese Version von Mirevast verlangt");
    expect(alert.textContent).not.toContain("CLOUD_REQUIRED");
    expect(within(alert).getByRole("button", { name: "Anmelden" })).toBeTruthy();
  });

  it("puts a stage back and says why when saving it fails", async () => {
    renderPage({
      ...common(true),
      list_cloud_leads: pagedAnswer([lead("c1", "Anna")]),
      update_cloud_lead_status: () => {
        throw { message: "Cloud nicht erreichbar. Bitte versuche es später erneut." };
      },
    });
    const choice = (await screen.findByLabelText("Status von Anna")) as HTMLSelectElement;
    fireEvent.change(choice, { target: { value: "replied" } });
    expect(choice.value).toBe("replied");
    await screen.findByText("Cloud nicht erreichbar. Bitte versuche es später erneut.");
    expect(choice.value).toBe("new");
  });

  it("shows a user name with exactly one @, also one stored with its own", async () => {
    renderPage({
      ...common(true),
      list_cloud_leads: pagedAnswer([{ ...lead("c1", "Café"), platformUserId: "@cafe-riquet-leipzig" }, lead("c2", "Anna")]),
    });
    expect(await screen.findByText("TikTok · @cafe-riquet-leipzig")).toBeTruthy();
    expect(screen.getByText("TikTok · @anna.k")).toBeTruthy();
  });

  it("searches on the device only for a text that is not blank, and names the empty views", async () => {
    const { calls } = renderPage({
      ...common(false),
      list_leads: pagedAnswer([]),
      search_leads: pagedAnswer([]),
    });
    await screen.findByText(/jeder Lead durchläuft danach die Status von „Neu" bis „Konvertiert"\./);
    fireEvent.change(screen.getByPlaceholderText(/Leads durchsuchen/), { target: { value: "   " } });
    fireEvent.click(screen.getByRole("button", { name: "Konvertiert" }));
    await screen.findByText(/Wähle „Alle", um die ganze Pipeline zu sehen\./);
    expect(calls("list_leads").at(-1)).toEqual({ status: "converted", offset: 0, limit: 20 });
    fireEvent.change(screen.getByPlaceholderText(/Leads durchsuchen/), { target: { value: " Studio " } });
    await screen.findByText('Keine Leads passen zu „Studio".', {}, { timeout: 2000 });
    expect(calls("search_leads").at(-1)).toEqual({ query: "Studio", offset: 0, limit: 20 });
  });

  it("saves the default message after a pause, counts past 900 and previews the selected lead", async () => {
    const { calls } = renderPage({
      ...common(false),
      list_leads: pagedAnswer([lead(1, "Anna")]),
      save_default_outreach_template: ({ body }) => ({ body, isDefault: true }),
    });
    const field = (await screen.findByLabelText("Standard-Nachricht")) as HTMLTextAreaElement;
    await waitFor(() => expect(field.value).toBe("Hi {name}"));
    fireEvent.change(field, { target: { value: "x".repeat(901) } });
    expect(screen.getByText("901 / 900")).toBeTruthy();
    expect(screen.getByText("Sehr lang — TikTok und Instagram kürzen lange Direktnachrichten.")).toBeTruthy();
    expect(screen.getByText("Nicht gespeichert")).toBeTruthy();
    await waitFor(() => expect(calls("save_default_outreach_template")).toHaveLength(1), { timeout: 2000 });
    expect(calls("save_default_outreach_template")[0]).toEqual({ body: "x".repeat(901) });
    await screen.findByText(/^Gespeichert/);

    fireEvent.change(field, { target: { value: "Hi {name}" } });
    fireEvent.click(screen.getByText("Anna").closest(".mv-lead") as HTMLElement);
    await screen.findByText("Vorschau · Anna");
    await waitFor(() => expect(screen.getByText("Hi Anna")).toBeTruthy());
  });

  it("edits and deletes a lead on the device, asking first", async () => {
    let leads = [lead(1, "Anna")];
    const { calls } = renderPage({
      ...common(false),
      list_leads: pagedAnswer(() => leads),
      update_lead: (args) => {
        leads = [{ ...leads[0], displayName: String(args.displayName), platformUserId: String(args.platformUserId) }];
        return leads[0];
      },
      delete_lead: () => {
        leads = [];
        return null;
      },
    });
    fireEvent.click(await screen.findByRole("button", { name: "Bearbeiten" }));
    const name = screen.getAllByLabelText("Anzeigename").at(-1) as HTMLInputElement;
    fireEvent.change(name, { target: { value: "   " } });
    expect((screen.getByRole("button", { name: "Speichern" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(name, { target: { value: " Anna K. " } });
    fireEvent.click(screen.getByRole("button", { name: "Speichern" }));
    await screen.findByRole("button", { name: "Anna K." });
    expect(calls("update_lead")[0]).toEqual({ id: 1, platform: "tiktok", platformUserId: "anna.k", displayName: "Anna K." });

    const asked = vi.spyOn(window, "confirm").mockReturnValueOnce(false).mockReturnValueOnce(true);
    fireEvent.click(screen.getByRole("button", { name: "Löschen" }));
    expect(calls("delete_lead")).toHaveLength(0);
    fireEvent.click(screen.getByRole("button", { name: "Löschen" }));
    await waitFor(() => expect(screen.queryByRole("button", { name: "Anna K." })).toBeNull());
    expect(asked).toHaveBeenCalledWith(
      '„Anna K." wird dauerhaft gelöscht, inklusive aller Outreach-Entwürfe. Das kann nicht rückgängig gemacht werden.',
    );
  });

  it("keeps what was typed while the message was still loading", async () => {
    let answer: (value: unknown) => void = () => undefined;
    renderPage({
      ...common(false),
      list_leads: pagedAnswer([]),
      get_default_outreach_template: () => new Promise((resolve) => (answer = resolve)),
      save_default_outreach_template: ({ body }) => ({ body, isDefault: true }),
    });
    const field = (await screen.findByLabelText("Standard-Nachricht")) as HTMLTextAreaElement;
    fireEvent.change(field, { target: { value: "Schon getippt" } });
    answer({ body: "Vom Server", isDefault: true });
    await waitFor(() => expect(screen.queryByText("Speichere …") ?? screen.queryByText(/^Gespeichert/)).toBeTruthy(), { timeout: 2000 });
    expect(field.value).toBe("Schon getippt");
  });

  it("shows a message it cannot edit yet as read-only", async () => {
    renderPage({
      ...common(true),
      list_cloud_leads: pagedAnswer([]),
      get_default_outreach_template: () => ({ body: "Aus der Cloud", isDefault: false }),
    });
    const field = (await screen.findByLabelText("Standard-Nachricht")) as HTMLTextAreaElement;
    await waitFor(() => expect(field.value).toBe("Aus der Cloud"));
    expect(field.readOnly).toBe(true);
    expect(screen.getByText(/Das Bearbeiten braucht ein ausstehendes Cloud-Update/)).toBeTruthy();
    const variables = within(field.closest("section") as HTMLElement).getByRole("button", { name: "{name}" });
    expect((variables as HTMLButtonElement).disabled).toBe(true);
  });

  it("drafts, approves and marks a message of a lead as sent", async () => {
    const messages: { id: string; draftedText: string; status: string }[] = [];
    const { calls } = renderPage({
      ...common(true),
      list_cloud_leads: pagedAnswer([lead("c1", "Anna")]),
      list_cloud_outreach_templates: () => [{ id: "t1", name: "Erstkontakt" }],
      list_cloud_outreach_messages_for_lead: () => messages.map((message) => ({ ...message })),
      draft_cloud_outreach_message: () => {
        messages.push({ id: "m1", draftedText: "Hey Anna", status: "drafted" });
        return messages[0];
      },
      approve_cloud_outreach_message: () => Object.assign(messages[0], { status: "approved" }),
      mark_cloud_outreach_sent: () => Object.assign(messages[0], { status: "sent_manually" }),
    });
    fireEvent.click(await screen.findByRole("button", { name: "Anna" }));
    fireEvent.click(await screen.findByRole("button", { name: "Entwurf erstellen" }));
    fireEvent.click(await screen.findByRole("button", { name: "Freigeben" }));
    await screen.findByText("→ in TikTok einfügen und selbst senden →");
    fireEvent.click(screen.getByRole("button", { name: "Als gesendet markieren" }));
    await screen.findByText("Gesendet");
    expect(calls("draft_cloud_outreach_message")[0]).toEqual({ leadId: "c1", templateId: "t1" });
    expect(calls("mark_cloud_outreach_sent")[0]).toEqual({ id: "m1" });
  });
});

describe("the networking insight", () => {
  it("counts all leads and names the next step", () => {
    const t = ((key: string, options?: Record<string, unknown>) => translate(`networking:${key}`, options)) as never;
    const none = networkingInsight({ total: 0, fresh: 0, converted: 0 }, t);
    expect(none.recommendation).toBeNull();
    expect(none.metrics[2].value).toBe("—");
    const mixed = networkingInsight({ total: 3, fresh: 1, converted: 1 }, t);
    expect(mixed.metrics.map((metric) => metric.value)).toEqual([3, 1, "33,3\u00a0%"]);
    expect(mixed.recommendation).toBe("1 neuer Lead wartet auf einen ersten Kontaktentwurf.");
    expect(networkingInsight({ total: 2, fresh: 0, converted: 1 }, t).recommendation).toBe("Konversionsrate liegt bei 50,0% über alle 2 Leads.");
    // A hosted backend that counted nothing: no figure is guessed from one page.
    expect(networkingInsight({ total: null, fresh: null, converted: null }, t).metrics.map((metric) => metric.value)).toEqual(["—", "—", "—"]);
  });
});
