import { fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useDomainStore } from "../../../refresh/domainStore";
import { resetStores } from "../../../testing/resetStores";
import { renderSettings } from "../testing/renderSettings";
import type { BusinessGoal } from "./goalsApi";
import { findEnabledButton } from "../../../testing/enabledButton";

afterEach(resetStores);

const march: BusinessGoal = {
  id: 4,
  title: null,
  goalType: "monthly_payouts",
  targetValueCents: 500000,
  currency: "EUR",
  periodStart: "2020-03-01",
  periodEnd: "2020-03-31",
};

const nbsp = (text: string | null) => (text ?? "").replaceAll("\u00a0", " ");

describe("the goals card", () => {
  it("lists a goal with its standing, target and period", async () => {
    const future = { ...march, id: 5, goalType: "custom", title: "Umsatz 2099", periodStart: "2099-01-01", periodEnd: "2099-12-31" };
    renderSettings({ list_business_goals: () => [march, future, { ...march, id: 6, goalType: "custom_kind" }] });
    const items = await screen.findAllByTestId("goal-item");
    expect(nbsp(items[0].textContent)).toContain("Auszahlungen pro MonatAbgelaufen5.000,00 € · 01.03.2020 – 31.03.2020");
    // The assistant's goal is called by its title, and one still to come is planned.
    expect(nbsp(items[1].textContent)).toContain("Umsatz 2099Geplant");
    expect(items[2].textContent).toContain("Eigenes Ziel");
    expect(items[2].textContent).not.toContain("custom_kind");
  });

  it("creates a goal from the form, or refuses its amount unsent", async () => {
    let stored: BusinessGoal[] = [];
    const { calls } = renderSettings({
      list_business_goals: () => stored,
      create_business_goal: (args) => {
        stored = [{ ...(args as Omit<BusinessGoal, "id" | "title">), id: 1, title: null }];
        return stored[0];
      },
    });
    await screen.findByText("Noch kein Ziel gesetzt. Ohne Ziel zeigen die Karten auf der Startseite nur den Ist-Wert.");
    fireEvent.click(screen.getByRole("button", { name: "Ziel hinzufügen" }));
    expect(screen.getByText("Neues Ziel")).toBeTruthy();
    expect(screen.getByText("Wird gemessen an: wiederkehrender Umsatz (MRR)")).toBeTruthy();
    const amount = screen.getByLabelText("Zielbetrag");

    fireEvent.change(amount, { target: { value: "0" } });
    fireEvent.click(screen.getByRole("button", { name: "Ziel speichern" }));
    expect((await screen.findByRole("alert")).textContent).toBe("Bitte einen Zielbetrag größer als 0,00 € eingeben.");
    expect(calls("create_business_goal")).toHaveLength(0);

    const growth = useDomainStore.getState().revisions.growth;
    fireEvent.change(amount, { target: { value: "1.234,5" } });
    fireEvent.click(screen.getByRole("button", { name: "Ziel speichern" }));
    const item = await screen.findByTestId("goal-item");
    expect(calls("create_business_goal")[0][1]).toMatchObject({
      goalType: "monthly_revenue",
      targetValueCents: 123450,
      currency: "EUR",
    });
    expect(within(item).getByText("Aktiv")).toBeTruthy();
    expect(nbsp(item.textContent)).toContain("1.234,50 €");
    expect(screen.queryByText("Neues Ziel")).toBeNull();
    expect(useDomainStore.getState().revisions.growth).toBe(growth + 1);
  });

  it("edits a goal with its values and keeps the form open on the back end's refusal", async () => {
    const { calls } = renderSettings({
      list_business_goals: () => [march],
      update_business_goal: () => {
        throw { message: "Kein gültiges Datum: 2020-02-30" };
      },
    });
    fireEvent.click(await findEnabledButton("Bearbeiten"));
    expect(screen.getByText("Ziel bearbeiten")).toBeTruthy();
    expect((screen.getByLabelText("Zielbetrag") as HTMLInputElement).value).toBe("5000,00");
    expect((screen.getByRole("combobox", { name: /^Zielart/ }) as HTMLSelectElement).value).toBe("monthly_payouts");
    fireEvent.change(screen.getByLabelText("bis"), { target: { value: "2020-02-01" } });
    fireEvent.click(screen.getByRole("button", { name: "Änderungen speichern" }));
    expect((await screen.findByRole("alert")).textContent).toBe("Das Ende des Zeitraums liegt vor dem Beginn.");
    fireEvent.change(screen.getByLabelText("bis"), { target: { value: "2020-04-30" } });
    fireEvent.click(screen.getByRole("button", { name: "Änderungen speichern" }));
    await waitFor(() => expect(screen.getByRole("alert").textContent).toBe("Kein gültiges Datum: 2020-02-30"));
    expect(calls("update_business_goal")[0][1]).toEqual({
      id: 4,
      goalType: "monthly_payouts",
      targetValueCents: 500000,
      currency: "EUR",
      periodStart: "2020-03-01",
      periodEnd: "2020-04-30",
    });
    expect(screen.getByText("Ziel bearbeiten")).toBeTruthy();
  });

  it("deletes a goal only once the owner agreed", async () => {
    let stored = [march];
    const { calls } = renderSettings({
      list_business_goals: () => stored,
      delete_business_goal: () => {
        stored = [];
        return null;
      },
    });
    const confirm = vi.spyOn(window, "confirm").mockReturnValueOnce(false).mockReturnValueOnce(true);
    fireEvent.click(await findEnabledButton("Löschen"));
    expect(nbsp(confirm.mock.calls[0][0] ?? "")).toBe("Ziel „Auszahlungen pro Monat“ (5.000,00 €) wirklich löschen?");
    expect(calls("delete_business_goal")).toHaveLength(0);
    fireEvent.click(screen.getByRole("button", { name: "Löschen" }));
    await screen.findByText("Noch kein Ziel gesetzt.", { exact: false });
    expect(calls("delete_business_goal")[0][1]).toEqual({ id: 4, confirm: true });
    confirm.mockRestore();
  });

  it("shows a failed load as its error and no goal", async () => {
    renderSettings({
      list_business_goals: () => {
        throw { message: "Datenbankfehler. Bitte versuche es erneut." };
      },
    });
    expect((await screen.findByRole("alert")).textContent).toBe("Datenbankfehler. Bitte versuche es erneut.");
    expect(screen.queryAllByTestId("goal-item")).toHaveLength(0);
  });
});
