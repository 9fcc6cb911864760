import { brainPath } from "./brainLinks";
import type { PageDefinition, RouteDefinition } from "./pageDefinition";
import {
  calendarIcon,
  chatIcon,
  codeIcon,
  gearIcon,
  globeIcon,
  growthIcon,
  homeIcon,
  ledgerIcon,
  peopleIcon,
  pulseIcon,
  ringsIcon,
} from "./pageIcons";

// Every page with a navigation entry, by name, and the routes without one. The app's route
// table, the navigation and each page's own frame read them here.
export const pageDefinitions = {
  home: { path: "/", labelKey: "nav.home", routeLabel: "die Startseite", icon: homeIcon, section: "primary" },
  chat: { path: "/chat", labelKey: "nav.chat", routeLabel: "Chat", icon: chatIcon, section: "primary" },
  growth: { path: "/growth", labelKey: "nav.growth", routeLabel: "Growth", icon: growthIcon, section: "primary" },
  ranking: { path: "/ranking", labelKey: "nav.ranking", routeLabel: "Rangliste", icon: growthIcon, section: "primary" },
  commerce: { path: "/commerce", labelKey: "nav.commerce", routeLabel: "Commerce", icon: globeIcon, section: "modules", accent: "commerce" },
  payouts: { path: "/payouts", labelKey: "nav.payouts", routeLabel: "Payouts", icon: ringsIcon, section: "modules", accent: "payouts" },
  banking: { path: "/banking", labelKey: "nav.banking", routeLabel: "Banking", icon: ledgerIcon, section: "modules", accent: "banking" },
  invoices: { path: "/invoices", labelKey: "nav.invoices", routeLabel: "Rechnungen", icon: ledgerIcon, section: "modules" },
  trading: { path: "/trading", labelKey: "nav.trading", routeLabel: "Trading", icon: pulseIcon, section: "modules", accent: "trading" },
  networking: { path: "/networking", labelKey: "nav.networking", routeLabel: "Networking", icon: peopleIcon, section: "modules", accent: "networking" },
  calendar: { path: "/calendar", labelKey: "nav.calendar", routeLabel: "Kalender", icon: calendarIcon, section: "tools" },
  coding: { path: "/coding", labelKey: "nav.coding", routeLabel: "Programmieren", icon: codeIcon, section: "tools" },
  settings: { path: "/settings", labelKey: "nav.settings", routeLabel: "Einstellungen", icon: gearIcon, section: "primary" },
} as const satisfies Record<string, PageDefinition>;

export const routeDefinitions = {
  brain: { path: brainPath, routeLabel: "Brain" },
  admin: { path: "/settings/admin", routeLabel: "Admin" },
} as const satisfies Record<string, RouteDefinition>;

export const settingsPath = pageDefinitions.settings.path;
