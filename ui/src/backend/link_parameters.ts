// The parameters of a sign-in link, read from pasted text or from the page's query.
// An absolute address (white space around it allowed) gives its query; anything else is read
// as a query string as it was given, less one "?" at its very start.
export function linkParameters(text: string): URLSearchParams {
  const trimmed = text.trim();
  if (isAbsoluteAddress(trimmed)) return new URL(trimmed).searchParams;
  const query = text.startsWith("?") ? text.slice(1) : text;
  // URLSearchParams would drop a second "?" too; the leading "&" keeps the text as it is.
  return new URLSearchParams(`&${query}`);
}

function isAbsoluteAddress(text: string): boolean {
  try {
    new URL(text);
    return true;
  } catch {
    return false;
  }
}
