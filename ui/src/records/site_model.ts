// The Site model as the engine stores it with each version, field for field. Positions are feet
// on the site frame: x to the right of, y down from the top-left corner of the plate sheet.

export interface SiteBounds {
  x0: number;
  y0: number;
  x1: number;
  y1: number;
}

export interface SiteGrid {
  nx: number;
  ny: number;
  // nx × ny heights, row-major; row 0 is the top edge of the plate sheet.
  z: number[];
}

export interface ElevationPoint {
  x: number;
  y: number;
  z: number;
  kind: "contour" | "spot";
  sheet: string;
}

export interface ContourLine {
  z: number;
  // x0, y0, x1, y1, … in feet.
  pts: number[];
  sheet: string;
}

export interface PondRecord {
  z: number;
  ring: number[];
  bottom: number | null;
  dhw: number | null;
}

export interface PlacedItem {
  n: number;
  key: string;
  mark: string;
  category: string;
  description: string;
  quantity: number;
  unit: string;
  quantityKnown: boolean;
  work: "new" | "removal";
  status: "OK" | "VERIFY";
  sheet: string;
  x: number;
  y: number;
}

export interface UnplacedItem {
  n: number;
  description: string;
  sheet: string;
  why: string;
  category: string;
  quantity: number;
  unit: string;
  quantityKnown: boolean;
  work: "new" | "removal";
}

export interface CategoryCount {
  category: string;
  label: string;
  display: string;
  placed: number;
}

export interface Plate {
  label: string;
  page: number;
  // 0-based page of the same sheet in the overlay PDF.
  overlayPage: number;
  widthFt: number;
  heightFt: number;
}

export interface PlainLandmark {
  kind: "street" | "wetland" | "setback";
  label: string;
  x: number;
  y: number;
}

export interface ConflictLandmark {
  kind: "conflict";
  id: string;
  label: string;
  headline: string;
  x: number;
  y: number;
  values: string;
}

export type Landmark = PlainLandmark | ConflictLandmark;

export interface PondPlan {
  ring: number[];
  areaSF: number | null;
  bottom: number | null;
  source: string;
}

export interface SheetTie {
  sheet: string;
  fromFeetPerInch: number;
  dx: number;
  dy: number;
  points: number;
  residualFt: number;
  via: string;
}

export interface SiteModel {
  source: { sheets: string[]; feetPerInch: number };
  bounds: SiteBounds;
  grid: SiteGrid;
  zmin: number;
  zmax: number;
  elevations: ElevationPoint[];
  contours: ContourLine[];
  pond: PondRecord | null;
  placed: PlacedItem[];
  unplaced: UnplacedItem[];
  counts: CategoryCount[];
  notes: string[];
  plate: Plate | null;
  landmarks: Landmark[];
  pondPlan: PondPlan | null;
  ties: SheetTie[];
}
