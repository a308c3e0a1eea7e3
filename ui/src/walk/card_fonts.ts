// The label cards' typeface, loaded before the first card is drawn: a canvas draws with whatever
// font is ready at that moment and never redraws.
import geistRegular from "geist-sans-files/Geist-Regular.woff2?url";
import geistMedium from "geist-sans-files/Geist-Medium.woff2?url";

let loading: Promise<void> | null = null;

// Resolves once both weights are ready; a font that cannot load leaves the cards in the
// system's sans-serif rather than holding the walk back.
export function loadCardFonts(): Promise<void> {
  loading ??= Promise.all(
    [
      { url: geistRegular, weight: "400" },
      { url: geistMedium, weight: "500" },
    ].map(async ({ url, weight }) => {
      const face = new FontFace("Geist Sans", `url(${url})`, { weight });
      document.fonts.add(face);
      await face.load();
    }),
  ).then(
    () => undefined,
    () => undefined,
  );
  return loading;
}
