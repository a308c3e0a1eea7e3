import { fileURLToPath } from "node:url";
import { defineConfig } from "vite";
import react from "@vitejs/plugin-react";
import { precompress } from "./precompress";

// Built files go to ui/dist, which `tessary serve` hands out from its own origin, each text file
// with its brotli and gzip copies beside it.
export default defineConfig({
  plugins: [react(), precompress()],
  resolve: {
    // The brand typeface's files, which its package does not export by path.
    alias: { "geist-sans-files": fileURLToPath(new URL("node_modules/geist/dist/fonts/geist-sans", import.meta.url)) },
  },
  build: {
    outDir: "dist",
    emptyOutDir: true,
    assetsInlineLimit: 0,
    // The walk's chunk carries the 3D library (about 600 kB) and loads only when the walk opens.
    chunkSizeWarningLimit: 650,
  },
});
