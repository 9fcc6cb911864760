import { useEffect, useState } from "react";

const matchesNow = (query: string) => typeof window.matchMedia === "function" && window.matchMedia(query).matches;

// Whether the window matches a media query, followed through resizes.
export function useWindowMatches(query: string): boolean {
  const [matches, setMatches] = useState(() => matchesNow(query));
  useEffect(() => {
    if (typeof window.matchMedia !== "function") return;
    const list = window.matchMedia(query);
    const update = () => setMatches(list.matches);
    update();
    list.addEventListener("change", update);
    return () => list.removeEventListener("change", update);
  }, [query]);
  return matches;
}
