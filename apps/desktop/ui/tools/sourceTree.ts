import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

// Small src folders for the structure checks' tests, removed after each test.

// The front end's own src folder, which every check holds.
export const frontEndSrc = fileURLToPath(new URL("../src", import.meta.url));

const trees: string[] = [];

// A src folder holding the given files, each with the given text.
export function sourceTree(files: Record<string, string>): string {
  const src = join(mkdtempSync(join(tmpdir(), "mirevast-src-")), "src");
  trees.push(dirname(src));
  for (const [name, text] of Object.entries(files)) {
    mkdirSync(dirname(join(src, name)), { recursive: true });
    writeFileSync(join(src, name), text);
  }
  return src;
}

export function removeSourceTrees(): void {
  trees.splice(0).forEach((dir) => rmSync(dir, { recursive: true, force: true }));
}
