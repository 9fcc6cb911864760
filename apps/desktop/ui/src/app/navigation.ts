import type { ComponentType, ReactNode } from "react";
import type { ModuleAccent } from "../components/moduleColours";

export type NavigationSection = "primary" | "modules" | "tools";
export const navigationSections: readonly NavigationSection[] = ["primary", "modules", "tools"];

export interface NavigationEntry {
  path: string;
  labelKey: string;
  icon: ReactNode;
  section: NavigationSection;
  accent?: ModuleAccent;
}

// A page of the route table; `path` is "/" for the index page, else the route path without
// the leading slash. `load` imports the page's module on its first visit, so every page is its
// own chunk. Pages with `nav` also appear in the navigation.
export interface PageDefinition {
  path: string;
  routeLabel: string;
  load: () => Promise<ComponentType>;
  nav?: Omit<NavigationEntry, "path">;
}

export const settingsPath = "/settings";

export function navigationEntriesOf(pages: readonly PageDefinition[]): NavigationEntry[] {
  return pages.flatMap((page) =>
    page.nav ? [{ ...page.nav, path: page.path === "/" ? "/" : `/${page.path}` }] : [],
  );
}

// "/" is active only on itself; every other entry also on the paths below it.
export function isEntryActive(entryPath: string, currentPath: string): boolean {
  if (entryPath === "/") return currentPath === "/";
  return currentPath === entryPath || currentPath.startsWith(`${entryPath}/`);
}
