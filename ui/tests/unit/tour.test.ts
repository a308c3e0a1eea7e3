import { describe, expect, test } from "vitest";
import { cardPlace, fittedTop } from "../../src/help/tour_card_place";
import { markTourDone, restartTour, tourSeen, tourCompletionKey } from "../../src/help/tour_completion";
import { guardedStore } from "../../src/app/web_storage";

describe("the tour card's place", () => {
  const window = { width: 1440, height: 900 };

  test.each([
    // An element high on the left: the card 10 px below it, at its left edge, framed 4 px outside.
    ["top left", { left: 300, top: 60, width: 120, height: 40 }, { left: 300, top: 110 }],
    // Near the right edge the card's left stays at width − 340.
    ["right edge", { left: 1380, top: 60, width: 50, height: 40 }, { left: 1100, top: 110 }],
    // Near the bottom its top stays at height − 190.
    ["bottom edge", { left: 300, top: 800, width: 200, height: 80 }, { left: 300, top: 710 }],
    // Never nearer the left edge than 12 px.
    ["left edge", { left: 2, top: 60, width: 40, height: 40 }, { left: 12, top: 110 }],
  ])("element at the %s", (_, element, card) => {
    const place = cardPlace(element, window);
    expect({ left: place.left, top: place.top }).toEqual(card);
    expect(place.frame).toEqual({ left: element.left - 4, top: element.top - 4, width: element.width + 8, height: element.height + 8 });
  });

  test.each([
    ["absent", null],
    ["hidden (no size)", { left: 0, top: 0, width: 0, height: 0 }],
    ["below the window", { left: 100, top: 1200, width: 300, height: 200 }],
  ])("an element %s: centred, no frame", (_, element) => {
    expect(cardPlace(element, { width: 390, height: 844 })).toEqual({ left: 35, top: 342, frame: null });
  });
});

describe("the tour's completion entry", () => {
  const memory = () => {
    const kept = new Map<string, string>();
    return {
      kept,
      store: {
        getItem: (key: string) => kept.get(key) ?? null,
        setItem: (key: string, value: string) => void kept.set(key, value),
        removeItem: (key: string) => void kept.delete(key),
        clear: () => kept.clear(),
        key: () => null,
        length: 0,
      } as Storage,
    };
  };

  test("done, restarted and read back", () => {
    const { kept, store } = memory();
    const guarded = guardedStore(() => store);
    expect(tourSeen(guarded)).toBe(false);
    markTourDone(guarded);
    expect(kept.get(tourCompletionKey)).toBe("done");
    expect(tourSeen(guarded)).toBe(true);
    restartTour(guarded);
    expect(tourSeen(guarded)).toBe(false);
    kept.set(tourCompletionKey, "yes");
    expect(tourSeen(guarded)).toBe(false);
  });

  test("a store that refuses every access: not seen, and ending or restarting does not throw", () => {
    const refused = guardedStore(() => {
      throw new Error("refused");
    });
    expect(tourSeen(refused)).toBe(false);
    expect(() => markTourDone(refused)).not.toThrow();
    expect(() => restartTour(refused)).not.toThrow();
  });
});

describe("a tall card near the bottom", () => {
  test.each([
    // Room enough: the rule's top stands.
    [710, 170, 900, 710],
    // Taller than the 190 px the rule leaves: lifted to 12 px above the bottom edge.
    [710, 210, 900, 678],
    // A window too low for the card: never above the top margin.
    [300, 600, 500, 12],
  ])("top %s, card %s high, window %s high: %s", (top, height, windowHeight, fitted) => {
    expect(fittedTop(top, height, windowHeight)).toBe(fitted);
  });
});
