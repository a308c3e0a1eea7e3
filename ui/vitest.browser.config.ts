import { defineConfig } from "vitest/config";

// Browser tests: Debian's Chromium driven by playwright-core against a real `tessary serve`.
// One file at a time: each starts its own service and browser.
export default defineConfig({
  test: {
    include: ["tests/browser/**/*.test.ts"],
    environment: "node",
    fileParallelism: false,
    testTimeout: 120_000,
    hookTimeout: 120_000,
  },
});
