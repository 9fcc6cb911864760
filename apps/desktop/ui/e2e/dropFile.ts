import type { Locator } from "playwright-core";

// Drags a file from the desktop onto an element as the browser reports it: a DataTransfer built
// in the page carries it through dragenter and dragover, and `drop` when asked. Playwright cannot
// drag from outside the page, so the events are dispatched.
export async function dragFileOver(target: Locator, name: string, bytes: Buffer, then: "drop" | "hover" = "drop"): Promise<void> {
  await target.evaluate(
    (element, { name, base64, then }) => {
      const files = new DataTransfer();
      files.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], name));
      const events = then === "drop" ? ["dragenter", "dragover", "drop"] : ["dragenter", "dragover"];
      for (const type of events) element.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: files }));
    },
    { name, base64: bytes.toString("base64"), then },
  );
}
