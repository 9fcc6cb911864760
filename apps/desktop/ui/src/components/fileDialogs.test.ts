import { describe, expect, it } from "vitest";
import { installFakeTransport } from "../testing/fakeTransport";
import { openFileDialog, saveFileDialog } from "./fileDialogs";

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
