// Extracts the text content of every page of a PDF with pdfjs-dist, in page order.
// Usage: node extract_text.mjs PLAN.pdf — prints the number of text items.
import { readFile } from "node:fs/promises";
import { createRequire } from "node:module";
import { dirname, join } from "node:path";
import { getDocument } from "pdfjs-dist/legacy/build/pdf.mjs";

const require = createRequire(import.meta.url);
const fonts = join(dirname(require.resolve("pdfjs-dist/package.json")), "standard_fonts") + "/";

const data = new Uint8Array(await readFile(process.argv[2]));
const doc = await getDocument({ data, disableFontFace: true, standardFontDataUrl: fonts }).promise;
let items = 0;
for (let i = 1; i <= doc.numPages; i++) {
  const page = await doc.getPage(i);
  const content = await page.getTextContent();
  items += content.items.length;
  page.cleanup();
}
await doc.destroy();
console.log(items);
