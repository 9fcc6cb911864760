// The records of the commerce page as the back end answers them.

// A number in the device's table, a text in the cloud.
export type SubscriptionId = number | string;

export interface Subscription {
  id: SubscriptionId;
  customerName: string;
  customerEmail: string | null;
  planName: string;
  amountCents: number;
  currency: string;
  interval: string;
  status: string;
  source: string;
  startedAt: string;
}

export interface NewSubscription {
  customerName: string;
  customerEmail: string | null;
  planName: string;
  amountCents: number;
  currency: string;
  interval: string;
  startedAt: string;
}

export interface ShopConnection {
  shopName: string | null;
  shopDomain: string;
  connectedAt: string;
  lastSyncedAt: string | null;
}

export interface ShopCustomer {
  id: number;
  firstName: string | null;
  lastName: string | null;
  email: string | null;
  countryCode: string | null;
  ordersCount: number;
  totalSpent: string;
}

export interface RevenueGoal {
  goalType: string;
  targetValueCents: number;
  periodStart: string;
  periodEnd: string;
}
