// Whether a key press goes to something the person is typing in (a field, a list box), which
// keeps its keys: the window's own keys then do nothing.
export function typingIn(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  return (
    target instanceof HTMLInputElement ||
    target instanceof HTMLTextAreaElement ||
    target instanceof HTMLSelectElement ||
    target.isContentEditable ||
    target.getAttribute("role") === "listbox"
  );
}
