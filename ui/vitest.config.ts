import { defineConfig } from "vitest/config";

// Unit tests: pure modules only, no browser.
export default defineConfig({
  test: {
    include: ["tests/unit/**/*.test.ts"],
    environment: "node",
  },
});
