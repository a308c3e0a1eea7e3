import { describe, expect, test } from "vitest";
import { guardedStore, type TextStore } from "../../src/app/web_storage";
import { REFERRAL_KEY, referralCode } from "../../src/backend/referral_code";

function memoryStore(initial: Record<string, string> = {}): TextStore & { values: Map<string, string> } {
  const values = new Map(Object.entries(initial));
  return {
    values,
    getItem: (key) => values.get(key) ?? null,
    setItem: (key, value) => void values.set(key, value),
    removeItem: (key) => void values.delete(key),
  };
}

describe("referralCode", () => {
  test.each([
    ["the address's code wins over the kept one", "?ref=NEW", { [REFERRAL_KEY]: "OLD" }, "NEW"],
    ["the kept code when the address has none", "?x=1", { [REFERRAL_KEY]: "OLD" }, "OLD"],
    ["the kept code when the address's ref is empty", "?ref=", { [REFERRAL_KEY]: "OLD" }, "OLD"],
    ["the address's code without a leading ?", "ref=NEW", {}, "NEW"],
    ["none at all", "", {}, null],
  ])("%s", (_case, query, kept, expected) => {
    const store = memoryStore(kept);
    expect(referralCode(query, store)).toBe(expected);
    // A code found is kept, so it outlives moving between modes and reloads.
    expect(store.values.get(REFERRAL_KEY) ?? null).toBe(expected);
  });

  test("a session store the browser refuses counts as no code and does not throw", () => {
    const refused = guardedStore(() => {
      throw new DOMException("The operation is insecure.", "SecurityError");
    });
    expect(referralCode("", refused)).toBeNull();
    expect(referralCode("?ref=NEW", refused)).toBe("NEW");
  });

  test("a store whose writes fail (full) still answers the code", () => {
    const full = guardedStore(
      () =>
        ({
          getItem: () => null,
          setItem: () => {
            throw new DOMException("Quota exceeded", "QuotaExceededError");
          },
        }) as unknown as Storage,
    );
    expect(referralCode("?ref=NEW", full)).toBe("NEW");
  });
});
