import { defineConfig } from "vitest/config";

// End-to-end suites: headless Chromium against the real `mirevast --serve`.
export default defineConfig({
  test: {
    include: ["e2e/**/*.e2e.ts"],
    environment: "node",
    fileParallelism: false,
    testTimeout: 60_000,
    hookTimeout: 120_000,
  },
});
