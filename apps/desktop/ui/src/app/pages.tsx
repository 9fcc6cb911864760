import type { ComponentType } from "react";
import type { PageDefinition, RouteDefinition } from "../navigation/pageDefinition";
import { pageDefinitions as pages, routeDefinitions as routes } from "../navigation/pageDefinitions";
import { HomePage } from "../pages/home/HomePage";

// A route of the table and how its page module is fetched: `load` imports the module on the
// route's first visit, so every page is its own chunk.
export interface RoutedPage {
  route: RouteDefinition | PageDefinition;
  load: () => Promise<ComponentType>;
}

// The route table: first the navigation entries in their order, then the routes without an
// entry. Each page is `load: () => import("../pages/<page>/<Page>").then((m) => m.<Page>)`.
export const routedPages: RoutedPage[] = [
  // The home page is part of the main chunk: the program opens on it.
  { route: pages.home, load: () => Promise.resolve(HomePage) },
  { route: pages.chat, load: () => import("../pages/chat/ChatPage").then((m) => m.ChatPage) },
  { route: pages.growth, load: () => import("../pages/growth/GrowthPage").then((m) => m.GrowthPage) },
  { route: pages.ranking, load: () => import("../pages/ranking/RankingPage").then((m) => m.RankingPage) },
  { route: pages.commerce, load: () => import("../pages/commerce/CommercePage").then((m) => m.CommercePage) },
  { route: pages.payouts, load: () => import("../pages/payouts/PayoutsPage").then((m) => m.PayoutsPage) },
  { route: pages.banking, load: () => import("../pages/banking/BankingPage").then((m) => m.BankingPage) },
  { route: pages.invoices, load: () => import("../pages/invoices/InvoicesPage").then((m) => m.InvoicesPage) },
  { route: pages.trading, load: () => import("../pages/trading/TradingPage").then((m) => m.TradingPage) },
  { route: pages.networking, load: () => import("../pages/networking/NetworkingPage").then((m) => m.NetworkingPage) },
  { route: pages.calendar, load: () => import("../pages/calendar/CalendarPage").then((m) => m.CalendarPage) },
  { route: pages.coding, load: () => import("../pages/coding/CodingPage").then((m) => m.CodingPage) },
  { route: pages.settings, load: () => import("../pages/settings/SettingsPage").then((m) => m.SettingsPage) },
  { route: routes.brain, load: () => import("../pages/brain/BrainPage").then((m) => m.BrainPage) },
  { route: routes.admin, load: () => import("../pages/settings/SettingsPage").then((m) => m.AdminSettingsPage) },
];
