import type { Locator } from "playwright-core";

// As a person types into a field: a click into it, the keys one by one, then Tab out. Nothing is
// cleared first: what the field does with the text already in it is what the test looks at.
export async function typeIntoField(field: Locator, text: string, { leave = true } = {}): Promise<void> {
  await field.click();
  await field.page().keyboard.type(text);
  if (leave) await field.page().keyboard.press("Tab");
}

// The note a field shows beside it about what was typed, by its description.
export async function fieldNote(field: Locator): Promise<string | null> {
  return field.evaluate((input) => {
    const id = input.getAttribute("aria-describedby");
    return id ? (document.getElementById(id)?.textContent ?? null) : null;
  });
}
