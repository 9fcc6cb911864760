import { useEffect, useRef } from "react";

const fieldSelector = "input:not([type=hidden]):not(:disabled), select:not(:disabled), textarea:not(:disabled)";

// A form a click opened elsewhere on the page, perhaps below the window's edge, where the click
// seems to do nothing: brought into view, its top first and then its first field, which takes
// the focus so that typing goes there. Once when it opens, and again whenever `opened` changes.
function revealForm(form: HTMLElement): void {
  form.scrollIntoView?.({ block: "nearest" });
  const first = form.querySelector<HTMLElement>(fieldSelector);
  if (!first) return;
  // A form taller than the window: its top stands at the window's top, its first field may not.
  first.scrollIntoView?.({ block: "nearest" });
  first.focus({ preventScroll: true });
}

export function useRevealedForm<T extends HTMLElement>(opened: unknown = null) {
  const ref = useRef<T>(null);
  useEffect(() => {
    if (ref.current) revealForm(ref.current);
  }, [opened]);
  return ref;
}
