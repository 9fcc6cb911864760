// @vitest-environment jsdom
import { describe, expect, it, vi } from "vitest";
import { installFakeTransport } from "../testing/fakeTransport";
import { openFileDialog, pickedFileArguments, pickFile, saveFileDialog } from "./fileDialogs";

describe("file dialogs", () => {
  it("hand the options to the shell's dialog service as they are and pass its answer on", async () => {
    const bridge = installFakeTransport({
      "plugin:dialog|open": () => null,
      "plugin:dialog|save": () => "/home/u/mirevast-backup-2026-12-16.mrvs",
    });
    const filters = [{ name: "Mirevast Backup", extensions: ["mrvs"] }];
    await expect(openFileDialog({ multiple: false, filters })).resolves.toBeNull();
    await expect(saveFileDialog({ defaultPath: "mirevast-backup-2026-12-16.mrvs", filters })).resolves.toBe(
      "/home/u/mirevast-backup-2026-12-16.mrvs",
    );
    expect(bridge.invoke.mock.calls).toEqual([
      ["plugin:dialog|open", { options: { multiple: false, filters } }],
      ["plugin:dialog|save", { options: { defaultPath: "mirevast-backup-2026-12-16.mrvs", filters } }],
    ]);
    expect(Object.isFrozen(bridge.invoke.mock.calls[0][1].options)).toBe(true);
  });
});

describe("file dialogs without a window shell", () => {
  it("ask for the path in the browser's prompt, trimmed; cancelling or a blank answer is no path", async () => {
    const bridge = installFakeTransport({}, { windowShell: false });
    const prompt = vi.spyOn(window, "prompt").mockReturnValueOnce("  /usr/bin/gimp ").mockReturnValueOnce(null);
    await expect(openFileDialog({ defaultPath: "/usr/bin" })).resolves.toBe("/usr/bin/gimp");
    expect(prompt).toHaveBeenCalledWith("Datei öffnen (Pfad auf diesem PC):", "/usr/bin");
    await expect(openFileDialog({ multiple: true })).resolves.toBeNull();
    prompt.mockReturnValueOnce("/tmp/a.mrvs");
    await expect(openFileDialog({ multiple: true })).resolves.toEqual(["/tmp/a.mrvs"]);
    expect(bridge.invoke).not.toHaveBeenCalled();
  });
});

describe("picking a file to read", () => {
  it("sends a file picked in a browser with its name and bytes, and a cancelled choice as none", async () => {
    installFakeTransport({}, { windowShell: false });
    // jsdom's File reads no bytes of its own.
    const file = Object.assign(new File([], "april.csv"), { arrayBuffer: async () => Uint8Array.of(7, 8).buffer });
    const accepted: string[] = [];
    const click = vi.spyOn(HTMLInputElement.prototype, "click").mockImplementation(function (this: HTMLInputElement) {
      accepted.push(this.accept);
      Object.defineProperty(this, "files", { value: accepted.length === 1 ? [file] : [] });
      this.dispatchEvent(new Event(accepted.length === 1 ? "change" : "cancel"));
    });
    const picked = await pickFile({ filters: [{ name: "Kontoauszug", extensions: ["csv", "xlsx"] }] });
    expect(picked).toEqual({ name: "april.csv", file });
    const args = await pickedFileArguments(picked!, "sourcePath");
    expect(args.fileName).toBe("april.csv");
    expect(args.bytes).toMatchObject({ byteLength: 2 });
    expect(args).not.toHaveProperty("sourcePath");
    await expect(pickFile()).resolves.toBeNull();
    expect(accepted).toEqual([".csv,.xlsx", ""]);
    click.mockRestore();
  });

  it("names the path the window's dialog chose", async () => {
    installFakeTransport({ "plugin:dialog|open": () => "C:\\Users\\kim\\april.xlsx" });
    const picked = await pickFile();
    expect(picked).toEqual({ name: "april.xlsx", path: "C:\\Users\\kim\\april.xlsx" });
    await expect(pickedFileArguments(picked!, "sourcePath")).resolves.toEqual({ sourcePath: "C:\\Users\\kim\\april.xlsx" });
  });
});
