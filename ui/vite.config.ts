import { defineConfig } from "vite";
import react from "@vitejs/plugin-react";

// Built files go to ui/dist, which `tessary serve` hands out from its own origin.
export default defineConfig({
  plugins: [react()],
  build: {
    outDir: "dist",
    emptyOutDir: true,
    assetsInlineLimit: 0,
    chunkSizeWarningLimit: 600,
  },
});
