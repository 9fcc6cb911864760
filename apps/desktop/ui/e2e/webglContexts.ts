import type { Page } from "playwright-core";

// Keeps every WebGL context the page makes, so that a test can count those still alive (not
// lost or given up). Installed with `page.addInitScript` before the page loads.
export const keepWebglContexts = () => {
  const made: WebGLRenderingContext[] = [];
  Object.assign(window, { webglContexts: made });
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (this: HTMLCanvasElement, ...args: Parameters<typeof getContext>) {
    const context = getContext.apply(this, args);
    if (context && /webgl/.test(String(args[0])) && !made.includes(context as WebGLRenderingContext)) made.push(context as WebGLRenderingContext);
    return context;
  } as typeof getContext;
};

// The live contexts, and of those the ones whose canvas has left the page (held for nothing).
export const liveWebglContexts = (page: Page) =>
  page.evaluate(() => {
    const live = (window as unknown as { webglContexts: WebGLRenderingContext[] }).webglContexts.filter((context) => !context.isContextLost());
    return { live: live.length, stray: live.filter((context) => !(context.canvas as HTMLCanvasElement).isConnected).length };
  });

// How many contexts the page has made so far, alive or not.
export const madeWebglContexts = (page: Page) => page.evaluate(() => (window as unknown as { webglContexts: WebGLRenderingContext[] }).webglContexts.length);
