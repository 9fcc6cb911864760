import { LineIcon } from "../components/LineIcon";
import { HomePage } from "../pages/home/HomePage";
import type { PageDefinition } from "./navigation";

const gearIcon = (
  <LineIcon>
    <circle cx="12" cy="12" r="3" />
    <path d="M19.4 15a1.7 1.7 0 0 0 .3 1.8l.1.1a2 2 0 1 1-2.8 2.8l-.1-.1a1.7 1.7 0 0 0-1.8-.3 1.7 1.7 0 0 0-1 1.5V21a2 2 0 1 1-4 0v-.1a1.7 1.7 0 0 0-1.1-1.5 1.7 1.7 0 0 0-1.8.3l-.1.1a2 2 0 1 1-2.8-2.8l.1-.1a1.7 1.7 0 0 0 .3-1.8 1.7 1.7 0 0 0-1.5-1H3a2 2 0 1 1 0-4h.1a1.7 1.7 0 0 0 1.5-1.1 1.7 1.7 0 0 0-.3-1.8l-.1-.1a2 2 0 1 1 2.8-2.8l.1.1a1.7 1.7 0 0 0 1.8.3H9a1.7 1.7 0 0 0 1-1.5V3a2 2 0 1 1 4 0v.1a1.7 1.7 0 0 0 1 1.5 1.7 1.7 0 0 0 1.8-.3l.1-.1a2 2 0 1 1 2.8 2.8l-.1.1a1.7 1.7 0 0 0-.3 1.8V9a1.7 1.7 0 0 0 1.5 1H21a2 2 0 1 1 0 4h-.1a1.7 1.7 0 0 0-1.5 1z" />
  </LineIcon>
);

const chatIcon = (
  <LineIcon>
    <path d="M21 12a8 8 0 0 1-11.6 7.1L4 20l1-4.4A8 8 0 1 1 21 12z" />
  </LineIcon>
);

// Growth and the ranking share this icon.
const growthIcon = (
  <LineIcon>
    <path d="M3 17l6-6 4 4 8-8" />
    <path d="M15 7h6v6" />
  </LineIcon>
);

const coinIcon = (
  <LineIcon>
    <circle cx="12" cy="12" r="8" />
    <path d="M12 7v10M9.5 9.5c0-1 1.1-1.7 2.5-1.7s2.5.7 2.5 1.7-1.1 1.6-2.5 1.9-2.5.9-2.5 1.9 1.1 1.7 2.5 1.7 2.5-.7 2.5-1.7" />
  </LineIcon>
);

const cartIcon = (
  <LineIcon>
    <path d="M4 6h2l2 10h10l2-7H7" />
    <circle cx="10" cy="19" r="1.2" />
    <circle cx="17" cy="19" r="1.2" />
  </LineIcon>
);

// Banking and invoices share this icon.
const ledgerIcon = (
  <LineIcon>
    <rect x="3" y="5" width="18" height="14" rx="2" />
    <path d="M3 10h18M7 15h4" />
  </LineIcon>
);

const calendarIcon = (
  <LineIcon>
    <rect x="3" y="5" width="18" height="16" rx="2" />
    <path d="M3 10h18M8 3v4M16 3v4" />
  </LineIcon>
);

// Networking: three linked people.
const peopleIcon = (
  <LineIcon>
    <circle cx="12" cy="6" r="2.5" />
    <circle cx="5.5" cy="17" r="2.5" />
    <circle cx="18.5" cy="17" r="2.5" />
    <path d="M10.8 8.2l-4 6.6M13.2 8.2l4 6.6M8 17h8" />
  </LineIcon>
);

// Trading: bars on two axes.
const chartIcon = (
  <LineIcon>
    <path d="M4 19V5M4 19h16" />
    <path d="M8 15v-4M12 15V8M16 15v-6" />
  </LineIcon>
);

// Coding: angle brackets around a slash.
const codeIcon = (
  <LineIcon>
    <path d="M8 8l-4 4 4 4M16 8l4 4-4 4M13.5 6l-3 12" />
  </LineIcon>
);

// Every page of the front end: first the navigation entries in their order, then the routes
// without an entry. Each page is `load: () => import("../pages/<page>/<Page>").then((m) => m.<Page>)`.
export const pages: PageDefinition[] = [
  // The home page is part of the main chunk: the program opens on it.
  {
    path: "/",
    routeLabel: "die Startseite",
    load: () => Promise.resolve(HomePage),
  },
  {
    path: "chat",
    routeLabel: "Chat",
    load: () => import("../pages/chat/ChatPage").then((m) => m.ChatPage),
    nav: { labelKey: "nav.chat", icon: chatIcon, section: "primary" },
  },
  {
    path: "growth",
    routeLabel: "Growth",
    load: () => import("../pages/growth/GrowthPage").then((m) => m.GrowthPage),
    nav: { labelKey: "nav.growth", icon: growthIcon, section: "primary" },
  },
  {
    path: "payouts",
    routeLabel: "Payouts",
    load: () => import("../pages/payouts/PayoutsPage").then((m) => m.PayoutsPage),
    nav: { labelKey: "nav.payouts", icon: coinIcon, section: "modules", accent: "payouts" },
  },
  {
    path: "commerce",
    routeLabel: "Commerce",
    load: () => import("../pages/commerce/CommercePage").then((m) => m.CommercePage),
    nav: { labelKey: "nav.commerce", icon: cartIcon, section: "modules", accent: "commerce" },
  },
  {
    path: "networking",
    routeLabel: "Networking",
    load: () => import("../pages/networking/NetworkingPage").then((m) => m.NetworkingPage),
    nav: { labelKey: "nav.networking", icon: peopleIcon, section: "modules", accent: "networking" },
  },
  {
    path: "banking",
    routeLabel: "Banking",
    load: () => import("../pages/banking/BankingPage").then((m) => m.BankingPage),
    nav: { labelKey: "nav.banking", icon: ledgerIcon, section: "modules", accent: "banking" },
  },
  {
    path: "invoices",
    routeLabel: "Rechnungen",
    load: () => import("../pages/invoices/InvoicesPage").then((m) => m.InvoicesPage),
    nav: { labelKey: "nav.invoices", icon: ledgerIcon, section: "modules" },
  },
  {
    path: "trading",
    routeLabel: "Trading",
    load: () => import("../pages/trading/TradingPage").then((m) => m.TradingPage),
    nav: { labelKey: "nav.trading", icon: chartIcon, section: "modules", accent: "trading" },
  },
  {
    path: "ranking",
    routeLabel: "Rangliste",
    load: () => import("../pages/ranking/RankingPage").then((m) => m.RankingPage),
    nav: { labelKey: "nav.ranking", icon: growthIcon, section: "modules", accent: "payouts" },
  },
  {
    path: "calendar",
    routeLabel: "Kalender",
    load: () => import("../pages/calendar/CalendarPage").then((m) => m.CalendarPage),
    nav: { labelKey: "nav.calendar", icon: calendarIcon, section: "tools" },
  },
  {
    path: "coding",
    routeLabel: "Programmieren",
    load: () => import("../pages/coding/CodingPage").then((m) => m.CodingPage),
    nav: { labelKey: "nav.coding", icon: codeIcon, section: "tools" },
  },
  {
    path: "settings",
    routeLabel: "Einstellungen",
    load: () => import("../pages/settings/SettingsPage").then((m) => m.SettingsPage),
    nav: { labelKey: "nav.settings", icon: gearIcon, section: "primary" },
  },
  {
    path: "brain",
    routeLabel: "Brain",
    load: () => import("../pages/brain/BrainPage").then((m) => m.BrainPage),
  },
  {
    path: "settings/admin",
    routeLabel: "Admin",
    load: () => import("../pages/settings/SettingsPage").then((m) => m.AdminSettingsPage),
  },
];
