import { fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useSessionStore } from "../../../client/sessionStore";
import { resetStores } from "../../../testing/resetStores";
import { renderSettings } from "../testing/renderSettings";

afterEach(resetStores);

const settings = { enabled: true, supabaseUrl: "http://127.0.0.1:9", supabaseAnonKey: "pk", functionsBaseUrl: "http://127.0.0.1:9/functions/v1" };
const signedIn = { cloudEnabled: true, authenticated: true, email: "kim@example.test" };
const signedOut = { cloudEnabled: true, authenticated: false, email: null };

function renderCloud(answers: Parameters<typeof renderSettings>[0] = {}) {
  return renderSettings(
    {
      get_cloud_settings: () => settings,
      get_runtime_mode: () => "production_cloud",
      detect_local_data_for_migration: () => ({
        confirmedMemoryCount: 1,
        hasCommunicationProfile: false,
        hasShopConnection: false,
        customerSubscriptionCount: 2,
        payoutCount: 0,
        leadCount: 0,
      }),
      ...answers,
    },
    { category: "cloud" },
  );
}

describe("the cloud card", () => {
  it("signs in with the trimmed address, hands it to the frame and offers the copy of local data", async () => {
    const { calls } = renderCloud({
      get_cloud_session_status: () => signedOut,
      cloud_login: () => signedIn,
      migrate_local_data_to_cloud: () => ({
        memoriesMigrated: 1,
        communicationProfileMigrated: false,
        shopConnectionMigrated: false,
        customerSubscriptionsMigrated: 2,
        payoutsMigrated: 0,
        leadsMigrated: 0,
        memoriesFailed: 0,
        customerSubscriptionsFailed: 1,
        payoutsFailed: 0,
        leadsFailed: 0,
      }),
    });
    fireEvent.change(await screen.findByLabelText("E-Mail"), { target: { value: " kim@example.test " } });
    fireEvent.change(screen.getByLabelText("Passwort"), { target: { value: " geheim " } });
    fireEvent.click(screen.getByRole("button", { name: "Anmelden" }));
    await screen.findByText("Angemeldet als kim@example.test");
    expect(calls("cloud_login")[0][1]).toEqual({ email: "kim@example.test", password: " geheim " });
    expect(useSessionStore.getState().email).toBe("kim@example.test");
    expect(await screen.findByText("1 bestätigte Erinnerung")).toBeTruthy();
    expect(screen.getByText("2 Kunden-Abonnement(s)")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Jetzt in die Cloud übernehmen" }));
    await screen.findByText("1 Erinnerung(en) · 2 Abo(s) übernommen, einzelne Einträge fehlgeschlagen");
  });

  it("keeps the last known address and says so when the cloud cannot be reached", async () => {
    const status = vi.fn().mockResolvedValueOnce(signedIn).mockRejectedValue({ message: "Netzwerkfehler" });
    renderCloud({ get_cloud_session_status: status });
    await screen.findByText("Angemeldet als kim@example.test");
    fireEvent.click(screen.getByRole("button", { name: "Erneut verbinden" }));
    await screen.findByText(/Cloud nicht erreichbar: Netzwerkfehler — letzter bekannter Status wird weiter angezeigt\./);
    expect(screen.getByText("Angemeldet als kim@example.test")).toBeTruthy();
  });

  it("saves a connection field on leaving it, and nothing when the category is left first", async () => {
    const { calls } = renderCloud({ get_cloud_session_status: () => signedOut, save_cloud_settings: ({ cloudSettings }) => cloudSettings });
    const url = await screen.findByLabelText("Supabase-Projekt-URL");
    fireEvent.change(url, { target: { value: "http://127.0.0.1:8" } });
    fireEvent.click(screen.getByRole("button", { name: /Allgemein/ }));
    await screen.findByRole("switch", { name: "Beim Schließen ins Tray minimieren" });
    expect(calls("save_cloud_settings")).toHaveLength(0);

    fireEvent.click(screen.getByRole("button", { name: /Cloud-Verbindung/ }));
    const again = await screen.findByLabelText("Supabase-Projekt-URL");
    fireEvent.change(again, { target: { value: "http://127.0.0.1:8" } });
    fireEvent.blur(again);
    await waitFor(() => expect(calls("save_cloud_settings")).toHaveLength(1));
    expect(calls("save_cloud_settings")[0][1]).toEqual({ cloudSettings: { ...settings, supabaseUrl: "http://127.0.0.1:8" } });
  });
});
