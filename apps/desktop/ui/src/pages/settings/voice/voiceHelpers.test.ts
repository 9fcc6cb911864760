import { describe, expect, it } from "vitest";
import { keyCombination } from "./keyCombination";
import { isMicrophoneChannel } from "./microphoneChannel";

const press = (key: string, held: Partial<Record<"ctrlKey" | "altKey" | "shiftKey", boolean>> = {}) => ({
  key,
  ctrlKey: false,
  altKey: false,
  shiftKey: false,
  ...held,
});

describe("the push-to-talk key", () => {
  it.each([
    [press("K", { ctrlKey: true, shiftKey: true }), "Ctrl+Shift+K"],
    [press("k", { shiftKey: true, ctrlKey: true }), "Ctrl+Shift+K"],
    [press(" ", { altKey: true }), "Alt+Space"],
    [press("F8"), "F8"],
    [press("ArrowUp", { ctrlKey: true, altKey: true }), "Ctrl+Alt+ArrowUp"],
  ])("builds %o as %s", (pressed, combination) => {
    expect(keyCombination(pressed)).toBe(combination);
  });

  it.each(["Alt", "Control", "Shift", "Meta", "OS", "AltGraph", "Dead"])("keeps recording on a lone %s", (key) => {
    expect(keyCombination(press(key, { altKey: key === "Alt" }))).toBeNull();
  });
});

describe("the microphone-channel warning", () => {
  it.each([
    ["Mikrofon (USB Audio)", true],
    ["Line Input 2", true],
    ["MIC array", true],
    ["Aufnahme-Gerät", true],
    ["Lautsprecher", false],
    ["Headset (Comic Sound)", false],
    ["Microphones", false],
  ])("%s → %s", (name, warned) => {
    expect(isMicrophoneChannel(name)).toBe(warned);
  });

  it("does not warn for the system default", () => {
    expect(isMicrophoneChannel(null)).toBe(false);
  });
});
