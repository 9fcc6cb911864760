import { act, render } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { usePageCovered } from "./pageCovered";

afterEach(() => document.body.replaceChildren());

function mount() {
  const seen = { covered: false };
  function Scene() {
    seen.covered = usePageCovered();
    return null;
  }
  return { seen, ...render(<Scene />) };
}

// Mutation records are delivered as a microtask: let them arrive.
const settle = () => act(() => Promise.resolve());

function openLayer(modal: string) {
  const layer = document.createElement("div");
  layer.setAttribute("role", "dialog");
  layer.setAttribute("aria-modal", modal);
  document.body.append(layer);
  return layer;
}

function openSplash() {
  const splash = document.createElement("button");
  splash.dataset.coversPage = "";
  document.body.append(splash);
  return splash;
}

describe("a page covered by a modal layer", () => {
  it("is covered while a modal layer stands and free once the last one goes", async () => {
    const { seen } = mount();
    expect(seen.covered).toBe(false);
    const splash = openSplash();
    const dialog = openLayer("true");
    await settle();
    expect(seen.covered).toBe(true);
    splash.remove();
    await settle();
    expect(seen.covered).toBe(true);
    dialog.remove();
    await settle();
    expect(seen.covered).toBe(false);
  });

  it("is not covered by a layer that does not block the page, until it turns modal", async () => {
    const { seen } = mount();
    const bar = openLayer("false");
    await settle();
    expect(seen.covered).toBe(false);
    bar.setAttribute("aria-modal", "true");
    await settle();
    expect(seen.covered).toBe(true);
  });

  it("sees a layer that was open before the scene came", async () => {
    openLayer("true");
    const { seen, unmount } = mount();
    expect(seen.covered).toBe(true);
    unmount();
    // Watched again from nothing after the last scene went.
    document.body.replaceChildren();
    expect(mount().seen.covered).toBe(false);
  });
});
