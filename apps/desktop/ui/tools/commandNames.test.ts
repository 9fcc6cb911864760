// @vitest-environment node
import { mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, describe, expect, it } from "vitest";
import { commandListPath, parseCommandList, writeCommandNames } from "./commandNames.mjs";

let folder: string | null = null;
afterEach(() => {
  if (folder) rmSync(folder, { recursive: true, force: true });
  folder = null;
});

describe("parseCommandList", () => {
  it("reads the names in order, past comments, blank lines and Windows line ends", () => {
    const text = [
      "// Every command.",
      "MIREVAST_COMMAND(add_document, async, documents, false)",
      "",
      "  MIREVAST_COMMAND( send_message ,async,chat, true )\r",
      "   // indented comment",
      "MIREVAST_COMMAND(get_runtime_mode, sync, core, false)",
    ].join("\n");
    expect(parseCommandList(text)).toEqual(["add_document", "send_message", "get_runtime_mode"]);
  });

  it.each([
    ["a line of another form", "MIREVAST_COMMAND(a, sync, core, false)\nMIREVAST_COMMAND(b, sync, core)", "line 2: not a MIREVAST_COMMAND line"],
    ["a name that is no identifier", "MIREVAST_COMMAND(get-mode, sync, core, false)", "line 1: not a MIREVAST_COMMAND line"],
    ["a name listed twice", "MIREVAST_COMMAND(a, sync, core, false)\n\nMIREVAST_COMMAND(a, async, core, false)", "line 3: a is listed twice"],
    ["a list without commands", "// nothing yet\n", "no command listed"],
  ])("refuses %s", (_what, text, message) => expect(() => parseCommandList(text)).toThrow(message));

  it("reads the program's own list", () => {
    expect(parseCommandList(readFileSync(commandListPath, "utf8"))).toContain("get_runtime_mode");
  });
});

describe("writeCommandNames", () => {
  it("writes the union of the names, leaves an unchanged file alone and replaces a changed one", () => {
    folder = mkdtempSync(join(tmpdir(), "mirevast-commands-"));
    const list = join(folder, "command_list.inc");
    const out = join(folder, "generated", "commandNames.ts");
    writeFileSync(list, "MIREVAST_COMMAND(b_command, sync, core, false)\nMIREVAST_COMMAND(a_command, async, core, true)\n");
    writeCommandNames(list, out);
    expect(readFileSync(out, "utf8")).toContain('export type CommandName =\n  | "b_command"\n  | "a_command";\n');
    const written = statSync(out).ino; // a rewrite renames a new file into place
    writeCommandNames(list, out);
    expect(statSync(out).ino).toBe(written);
    writeFileSync(list, "MIREVAST_COMMAND(c_command, sync, core, false)\n");
    writeCommandNames(list, out);
    expect(readFileSync(out, "utf8")).toContain('export type CommandName =\n  | "c_command";\n');
  });
});
