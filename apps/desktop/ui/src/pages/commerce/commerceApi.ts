import { invoke } from "../../client/transport";
import type { NewSubscription, RevenueGoal, ShopConnection, ShopCustomer, Subscription, SubscriptionId } from "./commerceTypes";

// The page's commands with their cloud twins; `cloud` is the twin rule's answer for the session.
export const commerceApi = {
  // A connection that cannot be read counts as none.
  connection: (cloud: boolean) =>
    invoke<ShopConnection | null>(cloud ? "get_cloud_shop_connection" : "get_shopify_connection").catch(() => null),
  mrr: (cloud: boolean) => invoke<number | null>(cloud ? "monthly_recurring_revenue_cloud" : "monthly_recurring_revenue"),
  customers: () => invoke<ShopCustomer[]>("list_shopify_customers"),
  list: (cloud: boolean) =>
    cloud
      ? invoke<Subscription[] | null>("list_cloud_customer_subscriptions").then((list) => list ?? [])
      : invoke<Subscription[]>("list_subscriptions"),
  create: (cloud: boolean, input: NewSubscription) =>
    invoke<Subscription>(cloud ? "create_cloud_customer_subscription" : "create_subscription", { input }),
  setStatus: (cloud: boolean, id: SubscriptionId, status: string) =>
    cloud
      ? invoke<Subscription>("set_cloud_customer_subscription_status", { subscriptionId: String(id), status })
      : invoke<null>("set_subscription_status", { subscriptionId: Number(id), status }),
  remove: (cloud: boolean, id: SubscriptionId) =>
    cloud
      ? invoke<null>("delete_cloud_customer_subscription", { subscriptionId: String(id) })
      : invoke<null>("delete_subscription", { subscriptionId: Number(id) }),
  goals: () => invoke<RevenueGoal[]>("list_business_goals"),
  sellerCountry: () =>
    invoke<{ issuerCountryCode?: string | null }>("get_invoice_settings").then((settings) => {
      const code = (settings.issuerCountryCode ?? "").trim();
      return code === "" ? null : code;
    }),
};
