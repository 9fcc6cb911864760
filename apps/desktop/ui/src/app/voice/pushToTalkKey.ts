// The push-to-talk setting ("Alt+Space", "Ctrl+Shift+M") against a key event: the key must be
// the setting's last part and Alt, Ctrl and Shift held exactly as it names them.

export interface KeyPress {
  key: string;
  code?: string;
  altKey: boolean;
  ctrlKey: boolean;
  shiftKey: boolean;
}

export interface PushToTalkKey {
  key: string;
  alt: boolean;
  ctrl: boolean;
  shift: boolean;
}

export function parsePushToTalkKey(setting: string): PushToTalkKey {
  const parts = setting.split("+").map((part) => part.trim().toLowerCase());
  const key = parts.pop() ?? "";
  return {
    key,
    alt: parts.includes("alt"),
    ctrl: parts.includes("ctrl") || parts.includes("control"),
    shift: parts.includes("shift"),
  };
}

const pressedKey = (event: KeyPress) => (event.code === "Space" || event.key === " " ? "space" : event.key.toLowerCase());

export function matchesPushToTalkKey(combination: PushToTalkKey, event: KeyPress): boolean {
  return (
    pressedKey(event) === combination.key &&
    event.altKey === combination.alt &&
    event.ctrlKey === combination.ctrl &&
    event.shiftKey === combination.shift
  );
}

// Letting go of any key of the combination ends listening: whichever the user releases first,
// the others are no longer held as the setting names them.
export function releasesPushToTalkKey(combination: PushToTalkKey, event: KeyPress): boolean {
  const key = pressedKey(event);
  if (key === combination.key) return true;
  return (
    (combination.alt && key === "alt") ||
    (combination.ctrl && key === "control") ||
    (combination.shift && key === "shift")
  );
}
