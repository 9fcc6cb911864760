import { createDesktopBridge, desktopHandler } from "./desktopBridge";
import { createHttpBridge } from "./httpBridge";
import { followServeToken, takeServeToken } from "./serveToken";
import type { Transport } from "./transport";

// Chosen once at start, before the router reads the address.
export function pickTransport(): Transport {
  const desktop = desktopHandler();
  if (desktop) return createDesktopBridge(desktop);
  const bridge = createHttpBridge(takeServeToken() ?? "");
  followServeToken(bridge.useToken);
  return bridge;
}
