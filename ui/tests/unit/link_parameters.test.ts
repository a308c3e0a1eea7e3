import { describe, expect, test } from "vitest";
import { linkParameters } from "../../src/backend/link_parameters";

const LINK = "http://127.0.0.1:8787/welcome?t=abc123&account=acc-9";

describe("linkParameters", () => {
  test.each([
    ["the whole link", LINK, "abc123", "acc-9"],
    ["the link with spaces and line breaks around it", `  \n${LINK}\r\n `, "abc123", "acc-9"],
    ["an app-scheme link", "tessary://welcome?t=abc123&account=acc-9", "abc123", "acc-9"],
    ["the query with its leading ?", "?t=abc123&account=acc-9", "abc123", "acc-9"],
    ["the query without it", "t=abc123&account=acc-9", "abc123", "acc-9"],
    ["a link without an account", "http://127.0.0.1:8787/welcome?t=abc123", "abc123", null],
    ["an address whose own query has no t", "http://127.0.0.1:8787/?t", "", null],
  ])("%s", (_case, text, t, account) => {
    const parameters = linkParameters(text);
    expect(parameters.get("t")).toBe(t);
    expect(parameters.get("account")).toBe(account);
  });

  test.each([
    // A query is read as given: white space around it is part of the first name.
    ["a query with a space before it", " t=abc123"],
    // Only one leading "?" is removed.
    ["a query with two leading ?", "??t=abc123"],
    ["plain words", "hello there"],
    ["an address without a query", "http://127.0.0.1:8787/welcome"],
    // An absolute address is read for its own query, never for text that merely contains t=.
    ["an address with t only in its fragment", "http://127.0.0.1:8787/welcome#t=abc123"],
  ])("no t: %s", (_case, text) => {
    expect(linkParameters(text).get("t")).toBeNull();
  });
});
