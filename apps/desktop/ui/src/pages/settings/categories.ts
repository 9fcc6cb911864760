// The settings categories in the order of the list. Categories whose cards all wait for commands
// that do not exist yet are not listed.
export const categoryIds = ["general", "assistant", "voice", "integrations", "calendar", "programs", "privacy", "security", "data", "cloud", "admin", "about"] as const;
export type CategoryId = (typeof categoryIds)[number];

// The admin category is listed only for operators; "about" holds the window shell's updater and
// is listed only where there is a window shell.
export function listedCategories(operator: boolean, windowShell: boolean): CategoryId[] {
  return categoryIds.filter((id) => (id !== "admin" || operator) && (id !== "about" || windowShell));
}

// The category shown: a chosen admin category falls back to "general" once the operator check
// has said no; before the answer it stays, so an operator's console is not flashed away.
export function shownCategory(chosen: CategoryId, operator: boolean | null): CategoryId {
  return chosen === "admin" && operator === false ? "general" : chosen;
}
