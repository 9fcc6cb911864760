import { act, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { bumpDomains } from "../../../refresh/domainStore";
import { resetStores } from "../../../testing/resetStores";
import { renderSettings } from "../testing/renderSettings";

afterEach(() => {
  resetStores();
  vi.restoreAllMocks();
});

// The integrations category with the e-mail key stored or not and the cloud on or off; the
// trading cards see nothing.
function renderCard(
  configured: boolean,
  send: (args: Record<string, unknown>) => unknown,
  cloudEnabled = true,
  answers: Parameters<typeof renderSettings>[0] = {},
) {
  let last4 = configured ? "abcd" : null;
  return renderSettings(
    {
      get_cloud_session_status: () => ({ cloudEnabled, authenticated: false, email: null }),
      list_news_providers: () => [],
      get_news_settings: () => ({ providerId: null, hasApiKey: false }),
      get_tradingview_settings: () => ({ relayBaseUrl: "", integrationId: "", hasAdminKey: false, hasIntegrationSecret: false }),
      get_tradingview_connection: () => null,
      get_tradingview_status: () => "not_connected",
      list_tradingview_streams: () => [],
      get_provider_status: () => ({ provider: "resend", configured: last4 !== null, last4 }),
      save_provider_api_key: () => {
        last4 = "wxyz";
        return { provider: "resend", configured: true, last4 };
      },
      send_test_email: send,
      ...answers,
    },
    { category: "integrations" },
  );
}

describe("the e-mail card", () => {
  it("sends the trimmed addresses and shows the outcome", async () => {
    const send = vi.fn(() => null);
    const { calls } = renderCard(true, send);
    await screen.findByText("Konfiguriert (••••abcd)");
    const button = screen.getByRole("button", { name: "Test-E-Mail senden" }) as HTMLButtonElement;
    expect(button.disabled).toBe(true);
    fireEvent.change(screen.getByLabelText("Absender (muss eine bei Resend verifizierte Domain sein)"), { target: { value: " a@b.de " } });
    fireEvent.change(screen.getByLabelText("Empfänger für Test-E-Mail"), { target: { value: "c@d.de" } });
    fireEvent.click(button);
    await screen.findByText("Gesendet");
    expect(calls("send_test_email")[0][1]).toEqual({ from: "a@b.de", to: "c@d.de" });
  });

  it("shows the failure's text", async () => {
    renderCard(true, () => {
      throw { message: "Die Adresse enthält unzulässige Zeichen." };
    });
    await screen.findByText("Konfiguriert (••••abcd)");
    fireEvent.change(screen.getByLabelText("Absender (muss eine bei Resend verifizierte Domain sein)"), { target: { value: "a@b.de" } });
    fireEvent.change(screen.getByLabelText("Empfänger für Test-E-Mail"), { target: { value: "c@d.de" } });
    fireEvent.click(screen.getByRole("button", { name: "Test-E-Mail senden" }));
    await screen.findByText("Die Adresse enthält unzulässige Zeichen.");
  });

  it("offers the test only once a key is stored", async () => {
    renderCard(false, () => null, false);
    // The social cards beside it say "Nicht konfiguriert" as well.
    const card = (await screen.findByText("Resend (E-Mail)")).closest(".mv-settings-card") as HTMLElement;
    await within(card).findByText("Nicht konfiguriert");
    expect(screen.queryByRole("button", { name: "Test-E-Mail senden" })).toBeNull();
    fireEvent.change(screen.getByPlaceholderText("Resend-API-Schlüssel (re_…)"), { target: { value: " re_key " } });
    fireEvent.click(within(card).getByRole("button", { name: "Speichern" }));
    await waitFor(() => expect(screen.getByText("Konfiguriert (••••wxyz)")).toBeTruthy());
    expect(screen.getByRole("button", { name: "Test-E-Mail senden" })).toBeTruthy();
  });

  it("says that a keyring which cannot be read leaves the key unknown, not absent", async () => {
    const unreachable = "Der Schlüsselbund (Secret Service) ist nicht erreichbar. Prüfe, ob er in deiner Sitzung läuft.";
    renderCard(false, () => null, false, {
      get_provider_status: () => ({ provider: "resend", configured: false, last4: null, keyringError: unreachable }),
    });
    const card = (await screen.findByText("Resend (E-Mail)")).closest(".mv-settings-card") as HTMLElement;
    await within(card).findByText("Unbekannt: Schlüsselbund nicht lesbar");
    expect(within(card).getByRole("alert").textContent).toBe(unreachable);
    expect(within(card).queryByText("Nicht konfiguriert")).toBeNull();
  });

  it("offers the test without a key of the user's own while the cloud sends it", async () => {
    const send = vi.fn(() => null);
    const { calls } = renderCard(false, send);
    const card = (await screen.findByText("Resend (E-Mail)")).closest(".mv-settings-card") as HTMLElement;
    await within(card).findByText("Mit aktiver Cloud geht die Test-E-Mail über dein Cloud-Konto — ein eigener Schlüssel ist dafür nicht nötig.");
    fireEvent.change(within(card).getByLabelText("Absender (muss eine bei Resend verifizierte Domain sein)"), { target: { value: "a@b.de" } });
    fireEvent.change(within(card).getByLabelText("Empfänger für Test-E-Mail"), { target: { value: "c@d.de" } });
    fireEvent.click(within(card).getByRole("button", { name: "Test-E-Mail senden" }));
    await within(card).findByText("Gesendet");
    expect(calls("send_test_email")[0][1]).toEqual({ from: "a@b.de", to: "c@d.de" });
  });

  it("keeps the key stored meanwhile when the card's earlier read answers late", async () => {
    let answerFirst: (status: unknown) => void = () => undefined;
    const first = new Promise((resolve) => (answerFirst = resolve));
    const reads: unknown[] = [first, { provider: "resend", configured: true, last4: "wxyz" }];
    renderCard(false, () => null, false, { get_provider_status: () => reads.shift() });
    const card = (await screen.findByText("Resend (E-Mail)")).closest(".mv-settings-card") as HTMLElement;
    act(() => bumpDomains("settings"));
    await within(card).findByText("Konfiguriert (••••wxyz)");
    await act(async () => answerFirst({ provider: "resend", configured: false, last4: null }));
    expect(within(card).getByText("Konfiguriert (••••wxyz)")).toBeTruthy();
    expect(within(card).queryByText("Nicht konfiguriert")).toBeNull();
  });
});
