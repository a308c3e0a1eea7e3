// The typefaces the walk draws on canvases with, loaded before the first drawing: a canvas draws
// with whatever font is ready at that moment and never redraws.
import newsreaderMedium from "@fontsource/newsreader/files/newsreader-latin-500-normal.woff2?url";
import geistRegular from "geist-sans-files/Geist-Regular.woff2?url";
import geistMedium from "geist-sans-files/Geist-Medium.woff2?url";

interface FontFile {
  family: string;
  url: string;
  weight: string;
}

const geistFiles: readonly FontFile[] = [
  { family: "Geist Sans", url: geistRegular, weight: "400" },
  { family: "Geist Sans", url: geistMedium, weight: "500" },
];
const newsreaderFiles: readonly FontFile[] = [{ family: "Newsreader", url: newsreaderMedium, weight: "500" }];

// Resolves once every face is ready; a font that cannot load leaves the canvas in the fallback
// family rather than holding the walk back.
function loadFaces(files: readonly FontFile[]): Promise<void> {
  return Promise.all(
    files.map(async ({ family, url, weight }) => {
      const face = new FontFace(family, `url(${url})`, { weight });
      document.fonts.add(face);
      await face.load();
    }),
  ).then(
    () => undefined,
    () => undefined,
  );
}

let cardFonts: Promise<void> | null = null;
let overlayFonts: Promise<void> | null = null;

// The label cards: Geist 400 and 500.
export function loadCardFonts(): Promise<void> {
  cardFonts ??= loadFaces(geistFiles);
  return cardFonts;
}

// The flyover's overlay: the cards' Geist and Newsreader 500.
export function loadOverlayFonts(): Promise<void> {
  overlayFonts ??= Promise.all([loadCardFonts(), loadFaces(newsreaderFiles)]).then(() => undefined);
  return overlayFonts;
}
