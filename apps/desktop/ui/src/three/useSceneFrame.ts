import { useCallback, useEffect, useRef, useState, type RefObject } from "react";
import { lostContextGraceMs, webglSupport } from "../components/crystal/webgl";
import { prefersReducedMotion } from "../components/reducedMotion";
import { usePageCovered } from "../components/pageCovered";
import { useInViewport, useMayHold } from "../components/useInViewport";
import { useActiveWhile, useUserActivity } from "../components/useUserActivity";

export interface SceneFrame {
  // Frames may be drawn: the document is visible, no modal layer covers the page, the view is
  // within 200 px of the viewport and input arrived in the last second (or `busy`, a load or a
  // selection, ended less than a second ago). Otherwise the last frame stays as a still picture.
  awake: boolean;
  // The view may hold its WebGL context: it is on screen and the document visible.
  held: boolean;
  reducedMotion: boolean;
  // No WebGL, or a lost context that did not come back in time: the view's flat stand-in.
  flat: boolean;
  contextLost: () => void;
  contextRestored: () => void;
}

// The rule every 3D view of the front end draws by; it holds no 3D code, so the page that
// shows a view does not carry the engine.
export function useSceneFrame(box: RefObject<Element | null>, busy = false): SceneFrame {
  const near = useInViewport(box);
  const held = useMayHold(box);
  const covered = usePageCovered();
  const userActive = useUserActivity();
  const active = useActiveWhile(busy);
  const [reducedMotion] = useState(prefersReducedMotion);
  const [flat, setFlat] = useState(() => !webglSupport().available);
  const lostTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(lostTimer.current), []);
  const contextLost = useCallback(() => {
    clearTimeout(lostTimer.current);
    lostTimer.current = setTimeout(() => setFlat(true), lostContextGraceMs);
  }, []);
  const contextRestored = useCallback(() => clearTimeout(lostTimer.current), []);
  return { awake: near && !covered && (userActive || active), held, reducedMotion, flat, contextLost, contextRestored };
}
