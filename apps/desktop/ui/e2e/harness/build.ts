import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import react from "@vitejs/plugin-react";
import { build } from "vite";

// Builds the harness into a temporary folder and answers that folder.
export async function buildHarness(): Promise<string> {
  const outDir = mkdtempSync(join(tmpdir(), "mirevast-harness-"));
  await build({
    root: fileURLToPath(new URL(".", import.meta.url)),
    base: "/harness/",
    configFile: false,
    logLevel: "warn",
    plugins: [react()],
    build: { outDir, emptyOutDir: true },
  });
  return outDir;
}
