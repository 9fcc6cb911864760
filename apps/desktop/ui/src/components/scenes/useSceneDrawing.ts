import { useCallback, useEffect, useMemo, useRef, useState, type RefObject } from "react";
import { lostContextGraceMs, webglSupport } from "../crystal/webgl";
import { prefersReducedMotion } from "../reducedMotion";
import { usePageCovered } from "../pageCovered";
import { useInViewport, useMayHold } from "../useInViewport";
import { useActiveWhile, useUserActivity } from "../useUserActivity";

export interface SceneDrawing {
  animate: boolean; // frames are wanted now; otherwise the last one stands
  held: boolean; // the scene may hold its WebGL context: it is on screen and its page visible
  flat: boolean; // no WebGL, or its context was lost for good: the flat stand-in shows
  reducedMotion: boolean;
  software: boolean;
  onContextLost: () => void;
  onContextRestored: () => void;
}

// When a 3D scene draws: while the user is active or `busy` (a voice turn, a pulse) and ten
// seconds after, never while hidden or out of view, nor where WebGL is drawn in software (one
// still frame there). A context lost for longer than the grace gives way to the flat stand-in,
// without a retry. Off screen or hidden, the scene gives up its context; under a modal layer, it
// keeps it and asks for no frame.
export function useSceneDrawing(box: RefObject<Element | null>, busy = false): SceneDrawing {
  const visible = useInViewport(box);
  const held = useMayHold(box);
  const covered = usePageCovered();
  const userActive = useUserActivity();
  const active = useActiveWhile(busy);
  const [flat, setFlat] = useState(() => !webglSupport().available);
  const lostTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(lostTimer.current), []);
  const reducedMotion = prefersReducedMotion();
  const software = webglSupport().software;
  const onContextLost = useCallback(() => {
    clearTimeout(lostTimer.current);
    lostTimer.current = setTimeout(() => setFlat(true), lostContextGraceMs);
  }, []);
  const onContextRestored = useCallback(() => clearTimeout(lostTimer.current), []);
  const animate = visible && !covered && !reducedMotion && !software && (userActive || active);
  // One object while nothing changes, so that a scene given it draws no frame for a re-render.
  return useMemo(
    () => ({ animate, held, flat, reducedMotion, software, onContextLost, onContextRestored }),
    [animate, held, flat, reducedMotion, software, onContextLost, onContextRestored],
  );
}
