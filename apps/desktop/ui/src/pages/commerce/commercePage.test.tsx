import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { InvokeName } from "../../client/transport";
import { installFakeTransport } from "../../testing/fakeTransport";
import { resetStores } from "../../testing/resetStores";
import { CommercePage } from "./CommercePage";
import type { Subscription } from "./commerceTypes";

afterEach(() => {
  cleanup();
  resetStores();
  vi.restoreAllMocks();
});

type Answers = Partial<Record<InvokeName, (args: Record<string, unknown>) => unknown>>;

const bare = (text: string | null | undefined) => (text ?? "").replaceAll("\u00a0", " ");

// The device's subscriptions in memory; the shop connection's commands are not there, so the
// page knows no shop.
function device(goalCents = 100_000) {
  const subscriptions: Subscription[] = [];
  const mrr = () => subscriptions.filter((row) => row.status === "active").reduce((sum, row) => sum + row.amountCents, 0);
  const create = vi.fn(({ input }: Record<string, unknown>) => {
    const row = { id: subscriptions.length + 1, status: "active", source: "manual", ...(input as object) } as Subscription;
    subscriptions.unshift(row);
    return row;
  });
  const answers: Answers = {
    get_cloud_session_status: () => ({ cloudEnabled: false, authenticated: false, email: null }),
    list_subscriptions: () => [...subscriptions],
    monthly_recurring_revenue: mrr,
    create_subscription: create,
    set_subscription_status: ({ subscriptionId, status }) => {
      subscriptions.find((row) => row.id === subscriptionId)!.status = String(status);
      return null;
    },
    get_invoice_settings: () => ({ issuerCountryCode: "DE" }),
    list_business_goals: () => [{ goalType: "monthly_revenue", targetValueCents: goalCents, periodStart: "2000-01-01", periodEnd: "2999-12-31" }],
  };
  return { answers, create, subscriptions };
}

function renderPage(answers: Answers) {
  installFakeTransport(answers);
  render(
    <MemoryRouter>
      <CommercePage />
    </MemoryRouter>,
  );
}

async function addSubscription(amount: string, plan = "Pro") {
  fireEvent.click(await screen.findByRole("button", { name: "Abonnement hinzufügen" }));
  fireEvent.change(screen.getByLabelText("Kundenname"), { target: { value: " Anna " } });
  fireEvent.change(screen.getByLabelText("Plan"), { target: { value: plan } });
  fireEvent.change(screen.getByLabelText("Betrag (z.B. 49,00)"), { target: { value: amount } });
  fireEvent.click(screen.getByRole("button", { name: "Hinzufügen" }));
}

describe("the commerce page", () => {
  it("shows no shop, adds a subscription in cents and sums it", async () => {
    const { answers, create } = device();
    renderPage(answers);
    expect(await screen.findByText("Kein Shopify-Shop verbunden")).toBeTruthy();
    expect(screen.getByText("MRR (aktiv)")).toBeTruthy();
    expect(await screen.findByText("Noch keine Abonnements erfasst.")).toBeTruthy();

    await addSubscription("", "");
    expect(create).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole("button", { name: "Abbrechen" }));

    await addSubscription("49,00");
    await waitFor(() => expect(create).toHaveBeenCalledTimes(1));
    expect(create.mock.calls[0][0]).toMatchObject({
      input: { customerName: "Anna", customerEmail: null, planName: "Pro", amountCents: 4900, currency: "EUR", interval: "monthly" },
    });
    await waitFor(() => expect(bare(screen.getByTestId("commerce-mrr").textContent)).toBe("49,00 €"));
    expect(screen.getByText("Pro · 49,00 € · monatlich")).toBeTruthy();

    fireEvent.click(screen.getByRole("button", { name: "Pausieren" }));
    await waitFor(() => expect(bare(screen.getByTestId("commerce-mrr").textContent)).toBe("0,00 €"));
    expect(screen.getByRole("button", { name: "Aktivieren" })).toBeTruthy();
  });

  it("measures the MRR against the revenue goal", async () => {
    const { answers, subscriptions } = device(100_000);
    subscriptions.push({ id: 1, customerName: "A", customerEmail: null, planName: "P", amountCents: 120_000, currency: "EUR", interval: "monthly", status: "active", source: "manual", startedAt: "2025-01-01" });
    renderPage(answers);
    await waitFor(() => expect(bare(document.body.textContent)).toContain("Umsatzziel für diesen Zeitraum bereits erreicht (200,00 € darüber)."));
  });

  it("re-lists first when the cloud did not confirm a create, and keeps the form", async () => {
    const { answers, subscriptions } = device();
    const lost = vi.fn(() => {
      subscriptions.push({ id: 9, customerName: "Anna", customerEmail: null, planName: "Pro", amountCents: 4900, currency: "EUR", interval: "monthly", status: "active", source: "manual", startedAt: "2025-01-01" });
      throw { message: "Cloud nicht erreichbar. Bitte versuche es später erneut.", code: "unconfirmed_write" };
    });
    renderPage({ ...answers, create_subscription: lost });
    await addSubscription("49,00");
    expect(await screen.findByRole("alert")).toBeTruthy();
    expect(screen.getByRole("alert").textContent).toContain("kann trotzdem angelegt sein");
    expect(screen.getByText("Pro · 49,00 € · monatlich")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Hinzufügen" })).toBeTruthy();
  });
});
