// The push-to-talk key as the user pressed it: "Ctrl", "Alt", "Shift" (those held, in this
// order) and the key, joined by "+". A lone modifier answers null (recording goes on); the
// Windows key is never part of a combination.
const modifierKeys = new Set(["Alt", "Control", "Shift", "Meta", "OS", "AltGraph", "Dead"]);

export interface PressedKey {
  key: string;
  ctrlKey: boolean;
  altKey: boolean;
  shiftKey: boolean;
}

function keyName(key: string): string {
  if (key === " ") return "Space";
  return Array.from(key).length === 1 ? key.toUpperCase() : key;
}

export function keyCombination(press: PressedKey): string | null {
  if (modifierKeys.has(press.key)) return null;
  const held = [press.ctrlKey && "Ctrl", press.altKey && "Alt", press.shiftKey && "Shift"].filter(Boolean);
  return [...held, keyName(press.key)].join("+");
}
