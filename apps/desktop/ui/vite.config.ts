import { availableParallelism } from "node:os";
import { fileURLToPath } from "node:url";
import react from "@vitejs/plugin-react";
import type { Plugin } from "vite";
import { defineConfig } from "vitest/config";
import { writeCommandNames } from "./tools/commandNames.mjs";

// The build, the dev server and the unit tests all write the command names before anything else.
const commandNames: Plugin = {
  name: "mirevast-command-names",
  buildStart() {
    writeCommandNames();
  },
};

export default defineConfig({
  plugins: [commandNames, react()],
  server: { port: 1420, strictPort: true },
  build: {
    outDir: fileURLToPath(new URL("../dist", import.meta.url)),
    emptyOutDir: true,
    // The program carries one stylesheet; the embedded table lists every file by name.
    cssCodeSplit: false,
    assetsInlineLimit: 0,
    modulePreload: { polyfill: false },
    chunkSizeWarningLimit: 900,
    rollupOptions: {
      output: {
        // The 3D engine stands in a chunk of its own, which only the scenes' chunks import.
        manualChunks: (id) => (id.includes("/node_modules/three/") ? "three" : undefined),
        // The single stylesheet is named after the entry it belongs to.
        assetFileNames: (asset) =>
          asset.names.some((name) => name.endsWith(".css")) ? "assets/index-[hash][extname]" : "assets/[name]-[hash][extname]",
      },
    },
  },
  test: {
    // The fixtures' times are written in UTC; the pages show local time, so the run fixes the zone.
    env: { TZ: "UTC" },
    restoreMocks: true,
    // A test waits up to five seconds per element (setup.ts); several waits must fit in one test
    // on a loaded machine.
    testTimeout: 20000,
    // The runner keeps one core free by default; where CTest has given it two of its slots (a
    // two-core machine), it is to use both.
    maxWorkers: Math.max(2, availableParallelism() - 1),
    // Plain logic runs without a browser document, which costs most of a file's start; a logic
    // file that needs one says so in its first line (@vitest-environment jsdom).
    projects: [
      {
        extends: true,
        test: {
          name: "logic",
          environment: "node",
          include: ["src/**/*.test.ts", "tools/**/*.test.ts"],
          setupFiles: ["src/testing/setupTexts.ts"],
          // Plain logic keeps no state between files that a fresh module graph would have to
          // undo; the views' rendered documents and mocks do, and stay isolated.
          isolate: false,
        },
      },
      {
        extends: true,
        test: {
          name: "views",
          environment: "jsdom",
          include: ["src/**/*.test.tsx"],
          setupFiles: ["src/testing/setup.ts"],
        },
      },
    ],
  },
});
