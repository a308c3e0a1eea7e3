// The typefaces and the gold the walk draws its labels and its video's overlay with, by the names
// the web fonts are loaded under (card_fonts.ts).
export const sansFamily = '"Geist Sans", system-ui, sans-serif';
export const serifFamily = "Newsreader, Georgia, serif";
export const gold = "#C9A227";
