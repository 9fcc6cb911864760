import { fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { resetStores } from "../../../testing/resetStores";
import { renderSettings } from "../testing/renderSettings";
import { relativeSync } from "./relativeSync";
import type { SocialAccount, SocialConnection } from "./socialApi";

afterEach(() => resetStores());

const card = (title: string) => screen.getByRole("heading", { name: title }).closest(".mv-settings-card") as HTMLElement;

const account: SocialAccount = { accountId: "IG1", username: "demo", displayName: "Demo", avatarUrl: null, followerCount: 1234 };

function sqliteTime(minutesAgo: number) {
  return new Date(Date.now() - minutesAgo * 60_000).toISOString().slice(0, 19).replace("T", " ");
}

function connection(minutesAgo: number): SocialConnection {
  return { status: "connected", accountId: "IG1", accountName: "Demo", accountAvatarUrl: null, followerCount: 1234, lastSyncedAt: sqliteTime(minutesAgo) };
}

describe("the relative sync time", () => {
  it("counts whole units, rounded down, and reads a time without T as UTC", () => {
    const now = Date.parse("2026-01-02T12:00:00Z");
    const cases: [string, ReturnType<typeof relativeSync>][] = [
      ["2026-01-02 11:59:30", { key: "justNow", count: 0 }],
      ["2026-01-02 11:01:00", { key: "minutes", count: 59 }],
      ["2026-01-02 10:30:00", { key: "hours", count: 1 }],
      ["2025-12-31 13:00:00", { key: "day", count: 1 }],
      ["2025-12-31T12:00:00Z", { key: "days", count: 2 }],
      ["kein Datum", null],
    ];
    for (const [text, expected] of cases) expect(relativeSync(text, now)).toEqual(expected);
  });
});

describe("the social cards", () => {
  it("shows a connected account with its followers and how long ago it was synced", async () => {
    renderSettings(
      {
        get_instagram_settings: () => ({ appId: "123", hasClientSecret: true }),
        get_instagram_connection: () => connection(90),
        get_tiktok_settings: () => ({ clientKey: "ck", hasClientSecret: true }),
        get_tiktok_connection: () => ({ ...connection(47 * 60), accountName: null, accountId: "open1" }),
      },
      { category: "integrations" },
    );
    await screen.findByText("1.234 Follower · zuletzt synchronisiert vor 1 Std.");
    within(card("Instagram verbinden")).getByText("Verbunden");
    within(card("TikTok verbinden")).getByText("1.234 Follower · zuletzt synchronisiert vor 1 Tag");
    within(card("TikTok verbinden")).getByText("O");
  });

  it("saves the trimmed id, keeps a stored secret when the field is empty, and connects only then", async () => {
    const state = { hasClientSecret: false, appId: "" };
    const { calls } = renderSettings(
      {
        get_instagram_settings: () => ({ appId: state.appId, hasClientSecret: state.hasClientSecret }),
        get_instagram_connection: () => null,
        save_instagram_credentials: ({ appId, clientSecret }) => {
          state.appId = String(appId);
          if (clientSecret) state.hasClientSecret = true;
          return null;
        },
      },
      { category: "integrations" },
    );
    const instagram = await waitFor(() => card("Instagram verbinden"));
    await within(instagram).findByText("App-ID und App-Secret werden benötigt, bevor „Verbinden\" funktioniert.");
    within(instagram).getByText("Nicht konfiguriert");
    const connect = within(instagram).getByRole("button", { name: "Mit Instagram verbinden" }) as HTMLButtonElement;
    expect(connect.disabled).toBe(true);
    fireEvent.change(within(instagram).getByLabelText("App-ID"), { target: { value: "  123 " } });
    fireEvent.change(within(instagram).getByLabelText("App-Secret"), { target: { value: " s3 " } });
    fireEvent.click(within(instagram).getByRole("button", { name: "Zugangsdaten speichern" }));
    await within(instagram).findByLabelText(/App-Secret \(bereits hinterlegt/);
    expect(calls("save_instagram_credentials")[0][1]).toEqual({ appId: "123", clientSecret: "s3" });
    within(instagram).getByText("Bereit zum Verbinden");
    await waitFor(() => expect(connect.disabled).toBe(false));
    fireEvent.click(within(instagram).getByRole("button", { name: "Zugangsdaten speichern" }));
    await waitFor(() => expect(calls("save_instagram_credentials")).toHaveLength(2));
    expect(calls("save_instagram_credentials")[1][1]).toEqual({ appId: "123", clientSecret: null });
  });

  it("copies a new connection to the cloud and removes the copy on disconnect", async () => {
    let connected: SocialConnection | null = null;
    const { calls } = renderSettings(
      {
        get_cloud_session_status: () => ({ cloudEnabled: true, authenticated: true, email: "o@x" }),
        get_instagram_settings: () => ({ appId: "123", hasClientSecret: true }),
        get_instagram_connection: () => connected,
        connect_instagram: () => {
          connected = connection(0);
          return account;
        },
        sync_social_connection_to_cloud: () => ({}),
        disconnect_instagram: () => {
          connected = null;
          return null;
        },
        disconnect_cloud_social: () => {
          throw { message: "Unerwartete Antwort vom Cloud-Dienst." };
        },
      },
      { category: "integrations" },
    );
    const instagram = await waitFor(() => card("Instagram verbinden"));
    const connect = within(instagram).getByRole("button", { name: "Mit Instagram verbinden" }) as HTMLButtonElement;
    await waitFor(() => expect(connect.disabled).toBe(false));
    fireEvent.click(connect);
    await within(instagram).findByText("@demo");
    expect(calls("sync_social_connection_to_cloud")[0][1]).toEqual({
      platform: "instagram",
      accountId: "IG1",
      accountName: "Demo",
      accountAvatarUrl: null,
      followerCount: 1234,
      scope: "",
    });
    fireEvent.click(within(instagram).getByRole("button", { name: "Trennen" }));
    await within(instagram).findByText(
      "Lokale Trennung erfolgreich, Cloud-Trennung fehlgeschlagen: Unerwartete Antwort vom Cloud-Dienst.",
    );
    expect(calls("disconnect_cloud_social")[0][1]).toEqual({ platform: "instagram" });
    within(instagram).getByRole("button", { name: "Mit Instagram verbinden" });
  });
});
