import { fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { resetStores } from "../../../testing/resetStores";
import { renderSettings } from "../testing/renderSettings";
import type { ShopConnection } from "./shopApi";

afterEach(() => resetStores());

const shopCard = () => screen.getByRole("heading", { name: "Shopify verbinden" }).closest(".mv-settings-card") as HTMLElement;

const connection: ShopConnection = { shopDomain: "demo.myshopify.com", clientId: "id", scope: "read_orders", shopName: "Demo" };

describe("the shop card", () => {
  it("saves the trimmed credentials, keeps a stored secret and connects only with all three", async () => {
    const state = { shopDomain: "", clientId: "", hasClientSecret: false };
    const { calls } = renderSettings(
      {
        get_shopify_settings: () => ({ ...state }),
        get_shopify_connection: () => null,
        save_shopify_credentials: ({ shopDomain, clientId, clientSecret }) => {
          state.shopDomain = `${String(shopDomain)}.myshopify.com`;
          state.clientId = String(clientId);
          if (clientSecret) state.hasClientSecret = true;
          return null;
        },
      },
      { category: "integrations" },
    );
    const card = await waitFor(() => shopCard());
    await within(card).findByText("Shop-Domain, Client-ID und Client-Secret werden benötigt, bevor „Verbinden“ funktioniert.");
    const connect = within(card).getByRole("button", { name: "Mit Shopify verbinden" }) as HTMLButtonElement;
    expect(connect.disabled).toBe(true);
    fireEvent.change(within(card).getByLabelText("Shop-Domain"), { target: { value: " demo " } });
    fireEvent.change(within(card).getByLabelText("Client-ID"), { target: { value: " id " } });
    fireEvent.change(within(card).getByLabelText("Client-Secret"), { target: { value: " s3 " } });
    fireEvent.click(within(card).getByRole("button", { name: "Zugangsdaten speichern" }));
    await within(card).findByLabelText(/Client-Secret \(bereits hinterlegt/);
    expect(calls("save_shopify_credentials")[0][1]).toEqual({ shopDomain: "demo", clientId: "id", clientSecret: "s3" });
    expect((within(card).getByLabelText("Shop-Domain") as HTMLInputElement).value).toBe("demo.myshopify.com");
    await waitFor(() => expect(connect.disabled).toBe(false));
    fireEvent.click(within(card).getByRole("button", { name: "Zugangsdaten speichern" }));
    await waitFor(() => expect(calls("save_shopify_credentials")).toHaveLength(2));
    expect(calls("save_shopify_credentials")[1][1]).toEqual({ shopDomain: "demo.myshopify.com", clientId: "id", clientSecret: null });
  });

  it("copies a new connection to the cloud and removes the copy on disconnect", async () => {
    let local: ShopConnection | null = null;
    let inCloud = false;
    const { calls } = renderSettings(
      {
        get_cloud_session_status: () => ({ cloudEnabled: true, authenticated: true, email: "o@x" }),
        get_shopify_settings: () => ({ shopDomain: "demo.myshopify.com", clientId: "id", hasClientSecret: true }),
        get_shopify_connection: () => local,
        get_cloud_shop_connection: () => (inCloud ? { shopDomain: "demo.myshopify.com" } : null),
        connect_shopify: () => {
          local = connection;
          return { shopDomain: "demo.myshopify.com", shopName: "Demo", logoUrl: null };
        },
        sync_shop_connection_to_cloud: () => {
          inCloud = true;
          return {};
        },
        disconnect_shopify: () => {
          local = null;
          return null;
        },
        disconnect_cloud_shop: () => {
          throw { message: "Cloud nicht erreichbar: weg" };
        },
      },
      { category: "integrations" },
    );
    const card = await waitFor(() => shopCard());
    await within(card).findByText("Cloud-Modus aktiv — Verbindung wird in der Cloud gespeichert");
    const connect = within(card).getByRole("button", { name: "Mit Shopify verbinden" }) as HTMLButtonElement;
    await waitFor(() => expect(connect.disabled).toBe(false));
    fireEvent.click(connect);
    await within(card).findByText("demo.myshopify.com · Scope: read_orders");
    within(card).getByText("Demo");
    within(card).getByText("Verbunden");
    expect(calls("sync_shop_connection_to_cloud")[0][1]).toEqual({
      shopDomain: "demo.myshopify.com",
      clientId: "id",
      scope: "read_orders",
      shopName: "Demo",
    });
    fireEvent.click(within(card).getByRole("button", { name: "Trennen" }));
    await within(card).findByText("Lokale Trennung erfolgreich, Cloud-Trennung fehlgeschlagen: Cloud nicht erreichbar: weg");
    await within(card).findByRole("button", { name: "Mit Shopify verbinden" });
  });
});
