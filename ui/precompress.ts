// Brotli and gzip copies of the built files that shrink (app.js → app.js.br, app.js.gz), made
// once at build time at the strongest settings, so the service hands them out as they are and
// never compresses while a page waits.
import { readdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";
import type { Plugin } from "vite";

// Text kinds; fonts, pictures and video are compressed already.
const compressible = /\.(html|js|mjs|css|svg|json|webmanifest|txt)$/;

function filesUnder(folder: string): string[] {
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    return statSync(path).isDirectory() ? filesUnder(path) : [path];
  });
}

export function precompressBuiltFiles(folder: string): void {
  for (const file of filesUnder(folder).filter((path) => compressible.test(path))) {
    const bytes = readFileSync(file);
    const copies: [string, Buffer][] = [
      [".br", brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } })],
      [".gz", gzipSync(bytes, { level: constants.Z_BEST_COMPRESSION })],
    ];
    for (const [suffix, copy] of copies) if (copy.length < bytes.length) writeFileSync(file + suffix, copy);
  }
}

// The Vite step: once the bundle is written, over the whole output folder.
export function precompress(): Plugin {
  let outDir = "dist";
  return {
    name: "tessary-precompress",
    apply: "build",
    configResolved(config) {
      outDir = join(config.root, config.build.outDir);
    },
    closeBundle() {
      precompressBuiltFiles(outDir);
    },
  };
}
