// The About lines' settings: the maker's name and place and the support address. They are set
// when the interface is built (VITE_TESSARY_MAKER, VITE_TESSARY_MAKER_PLACE,
// VITE_TESSARY_SUPPORT_EMAIL); the values below stand when a build sets none.
export interface AboutSettings {
  maker: string;
  place: string;
  supportEmail: string;
}

function setting(value: unknown, fallback: string): string {
  return typeof value === "string" && value.trim() !== "" ? value.trim() : fallback;
}

export const aboutSettings: AboutSettings = {
  maker: setting(import.meta.env.VITE_TESSARY_MAKER, "Verdane"),
  place: setting(import.meta.env.VITE_TESSARY_MAKER_PLACE, "Portland, Oregon"),
  supportEmail: setting(import.meta.env.VITE_TESSARY_SUPPORT_EMAIL, "support@verdane.org"),
};
