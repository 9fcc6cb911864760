import { fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { resetStores } from "../../../testing/resetStores";
import { renderSettings } from "../testing/renderSettings";
import { findEnabledButton } from "../../../testing/enabledButton";

afterEach(resetStores);

const member = (n: number) => ({
  userId: `00000000-0000-4000-8000-${String(n).padStart(12, "0")}`,
  email: `member${String(n).padStart(2, "0")}@example.test`,
  displayName: `Mitglied ${n}`,
  organizationName: `Firma ${n}`,
  orgRole: "owner",
  accountStatus: "active",
  connectionCount: 0,
  hasShopify: false,
  lastSignInAt: null,
  registeredAt: "2025-01-02T09:00:00Z",
  emailConfirmed: true,
  bannedUntil: null,
});
const everyone = Array.from({ length: 60 }, (_, i) => member(60 - i));
const overview = {
  overview: { totalMembers: 60, activeMembers: 60, suspendedMembers: 0, disconnectedMembers: 0, newMembers30d: 0, shopifyConnections: 0, degradedConnections: 0 },
  adminEmails: ["op@example.test"],
};

function renderConsole(answers: Parameters<typeof renderSettings>[0] = {}) {
  return renderSettings(
    {
      is_mirevast_admin: () => true,
      get_cloud_session_status: () => ({ cloudEnabled: true, authenticated: true, email: "op@example.test" }),
      admin_overview: () => overview,
      admin_audit_log: () => ({ entries: [], total: 0 }),
      admin_list_members: ({ search, limit, offset }) => {
        const matching = everyone.filter((m) => !search || m.email.includes(String(search)));
        return { members: matching.slice(Number(offset), Number(offset) + Number(limit)), total: matching.length };
      },
      admin_get_member: ({ userId }) => ({
        member: everyone.find((m) => m.userId === userId),
        connections: [],
        accountState: { reasonCode: null, sessionsRevokedAt: null },
      }),
      ...answers,
    },
    { category: "admin" },
  );
}

const openMembers = async () => fireEvent.click(await screen.findByRole("tab", { name: "Mitglieder" }));
// The pager shows the new range before its page has loaded and takes no click while it loads.
const nextPage = async () => {
  const next = screen.getByRole("button", { name: "Weiter" });
  await waitFor(() => expect(next).toHaveProperty("disabled", false));
  fireEvent.click(next);
};

describe("the admin console", () => {
  it("falls back to the general category when the operator check fails", async () => {
    renderSettings({ is_mirevast_admin: () => Promise.reject({ message: "forbidden" }) }, { category: "admin" });
    await screen.findByRole("switch", { name: "Beim Schließen ins Tray minimieren" });
  });

  it("pages 60 members in pages of 25 and ends at 51–60 von 60", async () => {
    renderConsole();
    await openMembers();
    await screen.findByText("1–25 von 60");
    await nextPage();
    await screen.findByText("26–50 von 60");
    await nextPage();
    await screen.findByText("51–60 von 60");
    expect(screen.getByRole("button", { name: "Weiter" })).toHaveProperty("disabled", true);
    expect(screen.getByText("00000000…0010")).toBeTruthy();
  });

  it("searches once after the typing ends and drops a slower earlier answer", async () => {
    let releaseFirst: () => void = () => {};
    const { calls } = renderConsole({
      admin_list_members: ({ search }) => {
        const matching = everyone.filter((m) => !search || m.email.includes(String(search)));
        const page = { members: matching.slice(0, 25), total: matching.length };
        return search ? page : new Promise((resolve) => (releaseFirst = () => resolve(page)));
      },
    });
    await openMembers();
    const field = await screen.findByRole("searchbox");
    for (const text of ["m", "me", "member07"]) fireEvent.change(field, { target: { value: text } });
    await screen.findByText("1–1 von 1");
    releaseFirst();
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(screen.getByText("1–1 von 1")).toBeTruthy();
    expect(calls("admin_list_members").map(([, args]) => args.search)).toEqual([null, "member07"]);
  });

  it("shows the last-admin text in the dialog and keeps it open", async () => {
    renderConsole({ admin_suspend_member: () => Promise.reject({ message: "Die Cloud lehnte ab: last_admin_protected" }) });
    await openMembers();
    fireEvent.click(await screen.findByText("Mitglied 60"));
    fireEvent.click(await findEnabledButton("Konto sperren"));
    const dialog = within(await screen.findByRole("dialog"));
    fireEvent.click(dialog.getByRole("button", { name: "Konto sperren" }));
    await dialog.findByText("Abgelehnt: Das ist der letzte erreichbare Admin. Mindestens ein Admin muss aktiv bleiben.");
  });

  it("asks for a note when the reason is “Sonstiges”", async () => {
    renderConsole({ admin_revoke_sessions: () => ({}) });
    await openMembers();
    fireEvent.click(await screen.findByText("Mitglied 60"));
    fireEvent.click(await findEnabledButton("Alle Sitzungen abmelden"));
    const dialog = within(await screen.findByRole("dialog"));
    fireEvent.change(dialog.getByRole("combobox"), { target: { value: "other" } });
    const confirm = dialog.getByRole("button", { name: "Sitzungen widerrufen" });
    fireEvent.change(dialog.getByRole("textbox"), { target: { value: "   " } });
    expect(confirm).toHaveProperty("disabled", true);
    fireEvent.change(dialog.getByRole("textbox"), { target: { value: " Gerät verloren " } });
    fireEvent.click(confirm);
    await screen.findByText("Alle Sitzungen von member60@example.test wurden widerrufen.");
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
  });
});
