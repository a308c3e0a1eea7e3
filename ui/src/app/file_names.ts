// A name made safe for a file on any system: runs of the characters \ / : * ? " < > | and of
// control characters become one space, runs of white space one space, the ends are trimmed,
// then the first 80 characters are kept; an empty result, or one of only dots, is "Plan set".
const forbidden = /[\\/:*?"<>|\u0000-\u001f\u007f-\u009f]+/gu;
const longest = 80;

export function safeFileName(name: string): string {
  const cleaned = name.replace(forbidden, " ").replace(/\s+/gu, " ").trim();
  const kept = Array.from(cleaned).slice(0, longest).join("").trim();
  return kept === "" || /^\.+$/u.test(kept) ? "Plan set" : kept;
}
