import type { ReactNode } from "react";
import type { ModuleAccent } from "../components/moduleColours";

export type NavigationSection = "primary" | "modules" | "tools";
export const navigationSections: readonly NavigationSection[] = ["primary", "modules", "tools"];

// A route of the front end: its path ("/" for the start page, else "/chat", "/settings/admin")
// and the label that names it in its error view.
export interface RouteDefinition {
  path: string;
  routeLabel: string;
}

// A page with a navigation entry. The navigation and the page's own frame draw the same icon
// and tint themselves with the same module accent, so each is said here once.
export interface PageDefinition extends RouteDefinition {
  labelKey: string;
  icon: ReactNode;
  section: NavigationSection;
  accent?: ModuleAccent;
}

export const isPageDefinition = (route: RouteDefinition): route is PageDefinition => "labelKey" in route;

// "/" is active only on itself; every other entry also on the paths below it.
export function isEntryActive(entryPath: string, currentPath: string): boolean {
  if (entryPath === "/") return currentPath === "/";
  return currentPath === entryPath || currentPath.startsWith(`${entryPath}/`);
}
