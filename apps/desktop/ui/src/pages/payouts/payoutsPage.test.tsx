import { cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { InvokeName } from "../../client/transport";
import { pagedAnswer } from "../../testing/pagedAnswer";
import { installFakeTransport } from "../../testing/fakeTransport";
import { fakeWriteIntents } from "../../testing/fakeWriteIntents";
import { resetStores } from "../../testing/resetStores";
import { todayIso } from "../../texts/todayIso";
import { PayoutsPage } from "./PayoutsPage";
import type { Payout } from "./payoutTypes";
import { findEnabledButton } from "../../testing/enabledButton";

afterEach(() => {
  resetStores();
  vi.restoreAllMocks();
});

type Answers = Partial<Record<InvokeName, (args: Record<string, unknown>) => unknown>>;

const bare = (text: string | null | undefined) => (text ?? "").replaceAll("\u00a0", " ");

// An account in memory whose payouts are written once per operation id; `cloud` picks the twin.
// `lookups.answer` false: the back end cannot tell where a write landed (its lookup is down).
function account(cloud: boolean) {
  const payouts: (Payout & { operationId: string | null })[] = [];
  const lookups = { answer: true };
  const intents = fakeWriteIntents(cloud ? "cloud:org-1" : "local", (kind, id) =>
    kind === "payout" && lookups.answer ? (payouts.find((payout) => payout.operationId === id)?.id.toString() ?? null) : null,
  );
  const create = vi.fn(({ agentOperationId, occurredOn, amountCents, currency, description }: Record<string, unknown>) => {
    const earlier = payouts.find((payout) => payout.operationId === agentOperationId);
    if (earlier) return earlier;
    const payout = {
      id: cloud ? `p-${payouts.length + 1}` : payouts.length + 1,
      occurredOn: String(occurredOn),
      amountCents: Number(amountCents),
      currency: String(currency),
      description: String(description),
      source: "manual",
      invoiceId: null,
      operationId: String(agentOperationId),
    };
    payouts.unshift(payout);
    return payout;
  });
  const all = () => payouts.map(({ operationId: _dropped, ...payout }) => payout);
  const list = pagedAnswer(all);
  const analytics = () => ({ currentTotalCents: 0, previousTotalCents: 0, absoluteChangeCents: 0, percentageChange: null });
  const answers: Answers = {
    ...intents.answers,
    get_cloud_session_status: () => ({ cloudEnabled: cloud, authenticated: true, email: "kim@example.test" }),
    ...(cloud
      ? { list_cloud_payouts: list, cloud_payout_period_analytics: analytics, create_cloud_payout: create }
      : {
          list_payouts: list,
          list_payouts_in_range: ({ from, to }: Record<string, unknown>) => all().filter((payout) => payout.occurredOn >= String(from) && payout.occurredOn <= String(to)),
          payout_period_analytics: analytics,
          create_payout: create,
        }),
    [cloud ? "delete_cloud_payout" : "delete_payout"]: vi.fn(({ id }: Record<string, unknown>) => {
      payouts.splice(payouts.findIndex((candidate) => candidate.id === id), 1);
      return null;
    }),
    update_payout: vi.fn(({ id, occurredOn, amountCents, description }: Record<string, unknown>) => {
      const payout = payouts.find((candidate) => candidate.id === id)!;
      Object.assign(payout, { occurredOn, amountCents, description });
      return payout;
    }),
  };
  return { payouts, intents, answers, create, lookups };
}

// Where "Rechnung erstellen" leads: the invoices route shows the state it was given.
function InvoicesStandIn() {
  const location = useLocation();
  return <p data-testid="invoices-state">{JSON.stringify(location.state)}</p>;
}

// Where a failed proposal's way to the settings leads: the category it asked for.
function SettingsStandIn() {
  const location = useLocation();
  return <p>settings: {(location.state as { category?: string } | null)?.category}</p>;
}

function renderPage(answers: Answers) {
  const bridge = installFakeTransport(answers);
  render(
    <MemoryRouter initialEntries={["/payouts"]}>
      <Routes>
        <Route path="/payouts" element={<PayoutsPage />} />
        <Route path="/invoices" element={<InvoicesStandIn />} />
        <Route path="/settings" element={<SettingsStandIn />} />
      </Routes>
    </MemoryRouter>,
  );
  return { calls: (name: string) => bridge.invoke.mock.calls.filter(([called]) => called === name) };
}

const manualForm = () => screen.getByLabelText("Betrag (z. B. 4300,00)").closest("form")!;
const submitButton = () => within(manualForm()).getByRole("button", { name: /^(Payout hinzufügen|Erneut versuchen)$/ });
const typeAmount = (text: string) => fireEvent.change(screen.getByLabelText("Betrag (z. B. 4300,00)"), { target: { value: text } });
const rows = () => screen.getAllByRole("listitem").filter((item) => item.classList.contains("mv-payout-row"));

describe("recording a payout by hand", () => {
  it("sends nothing for a missing or non-positive amount and writes one payout for a valid one", async () => {
    const local = account(false);
    const { calls } = renderPage(local.answers);
    await screen.findByText("Noch keine Payouts erfasst.");

    for (const text of ["", "0", "-5", "vier"]) {
      typeAmount(text);
      fireEvent.click(submitButton());
    }
    expect(calls("open_write_intent")).toHaveLength(0);

    typeAmount("4300,00");
    fireEvent.change(screen.getByLabelText("Kundenreferenz (optional)"), { target: { value: "  " } });
    fireEvent.change(screen.getByLabelText("Beschreibung"), { target: { value: "August" } });
    fireEvent.click(submitButton());
    await waitFor(() => expect(rows()).toHaveLength(1));
    expect(bare(rows()[0].textContent)).toContain("4.300,00 €");
    expect(local.create).toHaveBeenCalledTimes(1);
    const [args] = local.create.mock.calls[0];
    expect(args).toEqual({
      occurredOn: todayIso(),
      amountCents: 430000,
      currency: "EUR",
      customerReference: null,
      description: "August",
      agentOperationId: local.intents.intents[0].id,
    });
    expect(local.intents.intents.map((intent) => intent.status)).toEqual(["settled"]);
    expect(screen.getByLabelText<HTMLInputElement>("Betrag (z. B. 4300,00)").value).toBe("");
    expect(screen.getByLabelText<HTMLInputElement>("Beschreibung").value).toBe("");
    expect(screen.getByLabelText<HTMLInputElement>("Datum").value).toBe(todayIso());
  });

  it("says a lost answer is open and retries the same operation into one payout, found or not", async () => {
    for (const found of [true, false]) {
      const local = account(false);
      local.lookups.answer = found;
      const create = local.answers.create_payout!;
      let lose = true;
      local.answers.create_payout = (args) => {
        const written = create(args);
        if (!lose) return written;
        lose = false;
        throw { message: "Cloud nicht erreichbar: Antwort abgebrochen", code: "unconfirmed_write" };
      };
      renderPage(local.answers);
      await screen.findByText("Noch keine Payouts erfasst.");
      typeAmount("12,50");
      fireEvent.click(submitButton());
      await screen.findByText("Die Antwort ist nicht angekommen. Ob die Auszahlung angelegt wurde, ist offen. Erneut versuchen ist sicher — es entsteht keine zweite.");
      // Found meanwhile, the intent was settled; otherwise it waits as the outstanding attempt.
      await waitFor(() => expect(local.intents.intents[0].status).toBe(found ? "settled" : "pending"));
      expect(submitButton().textContent).toBe("Erneut versuchen");
      if (!found) expect(bare(screen.getByText(/Ein früherer Versuch über/).textContent)).toContain("12,50 EUR · " + todayIso());

      fireEvent.click(submitButton());
      await waitFor(() => expect(submitButton().textContent).toBe("Payout hinzufügen"));
      expect(local.intents.intents.map((intent) => intent.status)).toEqual(["settled"]);
      expect(local.payouts).toHaveLength(1);
      expect(local.create.mock.calls.map(([args]) => args.agentOperationId)).toEqual([local.intents.intents[0].id, local.intents.intents[0].id]);
      expect(screen.queryByText(/Die Antwort ist nicht angekommen/)).toBeNull();
      cleanup();
      resetStores();
    }
  });

  it("books a second payout under a new operation once the lost one was passed over", async () => {
    const local = account(false);
    local.lookups.answer = false;
    const create = local.answers.create_payout!;
    local.answers.create_payout = (args) => {
      create(args);
      local.answers.create_payout = create;
      throw { message: "Cloud nicht erreichbar: Antwort abgebrochen", code: "unconfirmed_write" };
    };
    renderPage(local.answers);
    await screen.findByText("Noch keine Payouts erfasst.");
    typeAmount("12,50");
    fireEvent.click(submitButton());
    fireEvent.click(await findEnabledButton("Trotzdem zusätzlich buchen"));
    await waitFor(() => expect(submitButton().textContent).toBe("Payout hinzufügen"));
    expect(screen.queryByText(/Die Antwort ist nicht angekommen/)).toBeNull();
    fireEvent.click(submitButton());
    await waitFor(() => expect(local.payouts).toHaveLength(2));
    const [first, second] = local.intents.intents;
    expect(local.create.mock.calls.map(([args]) => args.agentOperationId)).toEqual([first.id, second.id]);
    expect(first).toMatchObject({ status: "pending", blocking: 0 });
  });

  it("cannot resend a stored attempt it cannot read, and offers the check and booking anew", async () => {
    const local = account(false);
    local.answers.open_write_intent!({ id: "old-1", kind: "payout", target: "", arguments: { occurredOn: "2026-12-01", amountCents: 100, currency: "EUR", customerReference: null } });
    renderPage(local.answers);
    const attempt = await screen.findByText(/Ein früherer Versuch über/);
    const row = attempt.closest("li")!;
    within(row).getByText("Der gespeicherte Vorgang kann von dieser Version nicht erneut gesendet werden. Bitte in der Liste prüfen und dann als erledigt markieren.");
    expect(within(row).getAllByRole("button").map((button) => button.textContent)).toEqual(["Beim Anbieter nachfragen", "Trotzdem zusätzlich buchen"]);
    await waitFor(() => expect(submitButton().hasAttribute("disabled")).toBe(true));

    fireEvent.click(within(row).getByRole("button", { name: "Trotzdem zusätzlich buchen" }));
    await waitFor(() => expect(submitButton().textContent).toBe("Payout hinzufügen"));
    expect(screen.getByText(/weiterhin ungeklärt/)).toBeTruthy();
  });
});

describe("a payout proposed from a sentence", () => {
  it("is shown for confirmation and saved without a customer reference", async () => {
    const local = account(false);
    local.answers.draft_payout_from_text = vi.fn(() => ({ occurredOn: "2026-08-31", amountCents: 430000, currency: "EUR", description: "August" }));
    renderPage(local.answers);
    const field = await screen.findByLabelText("Satz für die KI");
    fireEvent.keyDown(field, { key: "Enter" });
    expect(local.answers.draft_payout_from_text).not.toHaveBeenCalled();

    fireEvent.change(field, { target: { value: "Trag für August einen Payout von 4.300 € ein" } });
    fireEvent.keyDown(field, { key: "Enter" });
    const proposal = await screen.findByTestId("payout-proposal");
    expect(bare(within(proposal).getByText(/31.08.2026/).textContent)).toBe("31.08.2026 · 4.300,00 € · August");
    fireEvent.click(within(proposal).getByRole("button", { name: "Bestätigen & speichern" }));
    await waitFor(() => expect(screen.queryByTestId("payout-proposal")).toBeNull());
    expect(local.create.mock.calls[0][0]).toMatchObject({ occurredOn: "2026-08-31", amountCents: 430000, currency: "EUR", customerReference: null, description: "August" });
    expect(screen.getByLabelText<HTMLInputElement>("Satz für die KI").value).toBe("");
  });

  it("shows why nothing was proposed inside its card, with the next step", async () => {
    const local = account(false);
    local.answers.draft_payout_from_text = () => {
      throw { message: "Kein gültiges Datum (YYYY-MM-DD) erkannt.", code: "draft_unreadable" };
    };
    renderPage(local.answers);
    fireEvent.change(await screen.findByLabelText("Satz für die KI"), { target: { value: "irgendwann 5 €" } });
    fireEvent.click(screen.getByRole("button", { name: "Vorschlagen" }));
    const proposal = await screen.findByTestId("payout-proposal");
    within(proposal).getByText("Kein gültiges Datum (YYYY-MM-DD) erkannt.");
    within(proposal).getByText(/Nenne im Satz einen Betrag und ein Datum/);
    expect(within(proposal).queryByRole("button", { name: "Zu den KI-Einstellungen" })).toBeNull();
  });

  it("leads to the AI settings when the provider is not set up", async () => {
    const local = account(false);
    local.answers.draft_payout_from_text = () => {
      throw { message: "Kein API-Schlüssel hinterlegt.", code: "ai_setup" };
    };
    renderPage(local.answers);
    fireEvent.change(await screen.findByLabelText("Satz für die KI"), { target: { value: "August 4.300 €" } });
    fireEvent.click(screen.getByRole("button", { name: "Vorschlagen" }));
    const proposal = await screen.findByTestId("payout-proposal");
    within(proposal).getByText(/hinterlege seinen Schlüssel/);
    fireEvent.click(within(proposal).getByRole("button", { name: "Zu den KI-Einstellungen" }));
    expect(await screen.findByText("settings: assistant")).toBeTruthy();
  });
});

describe("the list", () => {
  const seeded = (cloud: boolean) => {
    const kept = account(cloud);
    kept.payouts.push({ id: cloud ? "p-9" : 9, occurredOn: "2026-11-03", amountCents: 430000, currency: "EUR", description: "", source: "shopify", invoiceId: null, operationId: null });
    return kept;
  };

  it("edits a local payout typed over its amount, and refuses one that is unreadable or not above zero", async () => {
    const local = seeded(false);
    renderPage(local.answers);
    await waitFor(() => expect(rows()).toHaveLength(1));
    expect(bare(rows()[0].textContent)).toContain("(ohne Beschreibung)03.11.2026 · aus Shopify");
    fireEvent.click(within(rows()[0]).getByRole("button", { name: "Bearbeiten" }));
    const form = screen.getByRole("form", { name: "Payout bearbeiten" });
    const amountField = within(form).getByLabelText<HTMLInputElement>("Betrag");
    expect(amountField.value).toBe("4300,00");
    // Typed as a person does: a click into the pre-filled field, the keys, Tab.
    const typeOver = async (text: string) => {
      await userEvent.click(amountField);
      await userEvent.keyboard(text);
      await userEvent.tab();
    };
    for (const [typed, shown] of [
      ["0", "0,00"],
      ["50,5,0", "50,5,0"],
    ]) {
      await typeOver(typed);
      expect(amountField.value).toBe(shown);
      await userEvent.click(within(form).getByRole("button", { name: "Speichern" }));
      within(form).getByText("Bitte einen Betrag größer als 0,00 € eingeben.");
    }
    expect(local.answers.update_payout).not.toHaveBeenCalled();
    await typeOver("50,5");
    expect(amountField.value).toBe("50,50");
    fireEvent.change(within(form).getByLabelText("Beschreibung"), { target: { value: "Korrektur" } });
    fireEvent.click(within(form).getByRole("button", { name: "Speichern" }));
    await waitFor(() => expect(screen.queryByRole("form", { name: "Payout bearbeiten" })).toBeNull());
    expect(local.answers.update_payout).toHaveBeenCalledWith({ id: 9, occurredOn: "2026-11-03", amountCents: 5050, description: "Korrektur" });
  });

  it("bills a local payout on the invoices page", async () => {
    renderPage(seeded(false).answers);
    await waitFor(() => expect(rows()).toHaveLength(1));
    fireEvent.click(within(rows()[0]).getByRole("button", { name: "Rechnung erstellen" }));
    expect((await screen.findByTestId("invoices-state")).textContent).toBe('{"payoutId":9}');
  });

  it("offers neither editing nor billing in the cloud, only deleting", async () => {
    const cloud = seeded(true);
    renderPage(cloud.answers);
    await waitFor(() => expect(rows()).toHaveLength(1));
    expect(within(rows()[0]).getAllByRole("button").map((button) => button.textContent)).toEqual(["Löschen"]);
    screen.getByText("Cloud-Modus aktiv");
  });

  it.each([false, true])("deletes a payout only on the owner's yes (cloud %s)", async (inCloud) => {
    const kept = seeded(inCloud);
    const command = inCloud ? "delete_cloud_payout" : "delete_payout";
    const { calls } = renderPage(kept.answers);
    await waitFor(() => expect(rows()).toHaveLength(1));
    const confirm = vi.spyOn(window, "confirm").mockReturnValueOnce(false);
    fireEvent.click(within(rows()[0]).getByRole("button", { name: "Löschen" }));
    expect(confirm).toHaveBeenCalledWith("Diesen Payout wirklich unwiderruflich löschen?");
    expect(calls(command)).toHaveLength(0);
    confirm.mockReturnValueOnce(true);
    fireEvent.click(within(rows()[0]).getByRole("button", { name: "Löschen" }));
    await waitFor(() => expect(screen.queryAllByRole("listitem")).toHaveLength(0));
    expect(kept.answers[command]).toHaveBeenCalledWith({ id: inCloud ? "p-9" : 9, confirm: true });
    screen.getByText("Noch keine Payouts erfasst.");
    confirm.mockRestore();
  });
});

describe("a long list of payouts", () => {
  it("shows one page with the count, pages on, and compares the months without waiting for the list", async () => {
    const local = account(false);
    const day = todayIso();
    for (let i = 0; i < 45; i += 1) {
      local.payouts.push({ id: i + 1, occurredOn: day, amountCents: 100 * (i + 1), currency: "EUR", description: `Payout ${i + 1}`, source: "manual", invoiceId: null, operationId: null });
    }
    let answerList: () => void = () => undefined;
    const listed = local.answers.list_payouts!;
    renderPage({
      ...local.answers,
      // The first page hangs until released; the comparison must not wait for it.
      list_payouts: (args) => new Promise((resolve) => (answerList = () => resolve(listed(args)))),
      payout_period_analytics: () => ({ currentTotalCents: 103500, previousTotalCents: 0, absoluteChangeCents: 103500, percentageChange: null }),
    });
    await screen.findByText("kein Vormonat zum Vergleich");
    expect(screen.getByText("45")).toBeTruthy();
    answerList();
    await waitFor(() => expect(rows()).toHaveLength(20));
    expect(screen.getByText("1–20 von 45")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Weiter" }));
    answerList();
    await screen.findByText("21–40 von 45");
    fireEvent.click(screen.getByRole("button", { name: "Weiter" }));
    // Until the next page comes, the range names the rows still shown.
    expect(screen.getByText("21–40 von 45")).toBeTruthy();
    answerList();
    await screen.findByText("41–45 von 45");
    expect(rows()).toHaveLength(5);
    expect((screen.getByRole("button", { name: "Weiter" }) as HTMLButtonElement).disabled).toBe(true);
  });
});
