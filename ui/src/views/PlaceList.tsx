// Where a reading or an item is on the sheets: the first locations, each a link that shows it
// in the viewer, with the text found there when asked for.
import type { LocationRecord as Location } from "../records/takeoff_result";
import { locationLabel } from "./format";

export interface PlaceListProps {
  locations: readonly Location[];
  limit: number;
  withText: boolean;
  onShow(location: Location): void;
}

export function PlaceList({ locations, limit, withText, onShow }: PlaceListProps) {
  return (
    <ul className="places">
      {locations.slice(0, limit).map((location, i) => (
        <li key={i} className="places__entry">
          <button type="button" className="link" onClick={() => onShow(location)}>
            {locationLabel(location)}
          </button>
          {withText ? <span className="places__text">{location.text}</span> : null}
        </li>
      ))}
    </ul>
  );
}
