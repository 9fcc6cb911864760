import { invoke } from "../../../client/transport";

// The commands of the shop card. The client secret only ever goes to the back end; what comes
// back is whether one is stored.

export interface ShopSettings {
  shopDomain: string;
  clientId: string;
  hasClientSecret: boolean;
  keyringError?: string | null;
}

export interface ShopConnection {
  shopDomain: string;
  clientId: string;
  scope: string;
  shopName: string | null;
}

// The answer of connecting.
export interface ShopInfo {
  shopDomain: string;
  shopName: string;
  logoUrl: string | null;
}

export const shopApi = {
  getSettings: () => invoke<ShopSettings>("get_shopify_settings"),
  saveCredentials: (shopDomain: string, clientId: string, clientSecret: string | null) =>
    invoke<null>("save_shopify_credentials", { shopDomain, clientId, clientSecret }),
  getConnection: () => invoke<ShopConnection | null>("get_shopify_connection"),
  getCloudConnection: () => invoke<unknown | null>("get_cloud_shop_connection"),
  connect: () => invoke<ShopInfo>("connect_shopify"),
  disconnect: () => invoke<null>("disconnect_shopify"),
  syncToCloud: (connection: ShopConnection, shopName: string | null) =>
    invoke<unknown>("sync_shop_connection_to_cloud", {
      shopDomain: connection.shopDomain,
      clientId: connection.clientId,
      scope: connection.scope,
      shopName,
    }),
  disconnectCloud: () => invoke<null>("disconnect_cloud_shop"),
};
