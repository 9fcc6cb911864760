import { useEffect, type RefObject } from "react";

const focusableSelector = [
  "a[href]",
  "button:not([disabled])",
  "textarea:not([disabled])",
  "input:not([disabled])",
  "select:not([disabled])",
  '[tabindex]:not([tabindex="-1"])',
].join(",");

function focusables(container: HTMLElement): HTMLElement[] {
  return Array.from(container.querySelectorAll<HTMLElement>(focusableSelector)).filter(
    (element) => !element.hidden && !element.closest('[aria-hidden="true"]'),
  );
}

function focusFirst(container: HTMLElement): void {
  if (container.getAttribute("tabindex") === "-1") container.focus();
  else (focusables(container)[0] ?? container).focus();
}

// Keeps the keyboard inside an open dialog and hands the focus back when it closes.
export function useModalA11y(containerRef: RefObject<HTMLElement | null>, onClose: () => void): void {
  useEffect(() => {
    const container = containerRef.current;
    if (!container) return;
    const opener = document.activeElement as HTMLElement | null;
    focusFirst(container);

    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === "Escape") {
        event.preventDefault();
        onClose();
        return;
      }
      if (event.key !== "Tab") return;
      const items = focusables(container);
      if (items.length === 0) {
        event.preventDefault();
        container.focus();
        return;
      }
      const first = items[0];
      const last = items[items.length - 1];
      const active = document.activeElement;
      if (event.shiftKey && (active === first || active === container)) {
        event.preventDefault();
        last.focus();
      } else if (!event.shiftKey && active === last) {
        event.preventDefault();
        first.focus();
      }
    };
    const onFocusIn = (event: FocusEvent) => {
      if (!container.contains(event.target as Node)) (focusables(container)[0] ?? container).focus();
    };

    document.addEventListener("keydown", onKeyDown);
    document.addEventListener("focusin", onFocusIn);
    return () => {
      document.removeEventListener("keydown", onKeyDown);
      document.removeEventListener("focusin", onFocusIn);
      opener?.focus?.();
    };
  }, [containerRef, onClose]);
}
