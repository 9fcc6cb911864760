import { describe, expect, it } from "vitest";
import { installFakeTransport } from "../testing/fakeTransport";
import { invoke } from "./transport";

// The typecheck runs over this file too: each `@ts-expect-error` fails it once the line compiles.
describe("invoke", () => {
  it("takes the program's commands and the shell's built-ins by name", async () => {
    const bridge = installFakeTransport({ get_runtime_mode: () => "test", "plugin:app|version": () => "0.1.61" });
    await expect(invoke("get_runtime_mode")).resolves.toBe("test");
    await expect(invoke("plugin:app|version")).resolves.toBe("0.1.61");
    expect(bridge.invoke.mock.calls).toEqual([
      ["get_runtime_mode", {}],
      ["plugin:app|version", {}],
    ]);
  });

  it("refuses a misspelt command name, in a call and in a test double", async () => {
    installFakeTransport({ get_runtime_mode: () => "test" });
    // @ts-expect-error no such command
    await expect(invoke("get_runtime_mod")).rejects.toBe("Command get_runtime_mod not found");
    // @ts-expect-error a built-in names its service and its command
    await expect(invoke("plugin:dialog")).rejects.toBe("Command plugin:dialog not found");
    // @ts-expect-error no such command
    installFakeTransport({ get_runtime_mod: () => "test" });
  });
});
