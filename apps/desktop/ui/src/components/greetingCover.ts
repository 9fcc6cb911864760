import { create } from "zustand";

// Whether the welcome splash covers the pages. Under it a page shows nothing the user could see,
// so it leaves its heavy parts (a 3D scene, floating panes) until it is uncovered: the splash's
// first seconds are the start's busiest.
export const useGreetingCover = create<{ covered: boolean }>(() => ({ covered: false }));

export const setGreetingCover = (covered: boolean) => useGreetingCover.setState({ covered });
