// What this browser view's WebGL can do, asked once per run: whether a context can be made at
// all, and whether it is drawn by a software rasterizer, which cannot keep the crystal's
// transmission material moving without taking the whole processor.
export interface WebglSupport {
  available: boolean;
  software: boolean;
}

let known: WebglSupport | null = null;

const softwareRenderers = /llvmpipe|softpipe|swiftshader|software/i;

export function webglSupport(): WebglSupport {
  if (known) return known;
  try {
    const canvas = document.createElement("canvas");
    const context = (canvas.getContext("webgl2") ?? canvas.getContext("webgl")) as WebGLRenderingContext | null;
    const info = context?.getExtension("WEBGL_debug_renderer_info");
    const renderer = context && info ? String(context.getParameter(info.UNMASKED_RENDERER_WEBGL)) : "";
    // The desktop window says so itself: its WebGL answers no real renderer name.
    const toldSoftware = (window as { mirevastDrawsInSoftware?: boolean }).mirevastDrawsInSoftware === true;
    known = { available: context !== null, software: toldSoftware || softwareRenderers.test(renderer) };
    context?.getExtension("WEBGL_lose_context")?.loseContext();
  } catch {
    known = { available: false, software: false };
  }
  return known;
}

// A lost context that does not come back within this long gives way to the flat glyph.
export const lostContextGraceMs = 5000;
