// A button a page renders before its data has loaded can still be disabled when a test first
// finds it; a click on it then does nothing and the test fails only on a slow machine. Tests
// press buttons through this, which waits until the button takes clicks.
import { screen, waitFor } from "@testing-library/react";

type Name = string | RegExp;

export async function findEnabledButton(name: Name): Promise<HTMLButtonElement> {
  return waitFor(() => {
    const button = screen.getByRole("button", { name }) as HTMLButtonElement;
    if (button.disabled) throw new Error(`"${String(name)}" is still disabled`);
    return button;
  });
}
