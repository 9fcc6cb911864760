import { Outlet, useLocation } from "react-router";
import { AmbientBackground } from "../components/AmbientBackground";
import { useDomainChangedEvent } from "../refresh/useDomainChangedEvent";
import { BottomNav } from "./BottomNav";
import { FullscreenButton } from "./FullscreenButton";
import { useF11, useFullscreen } from "./fullscreen";
import type { NavigationEntry } from "./navigation";
import { Sidebar } from "./Sidebar";

export function AppLayout({ entries }: { entries: readonly NavigationEntry[] }) {
  const { pathname } = useLocation();
  const { fullscreen, toggle } = useFullscreen();
  useF11(toggle);
  useDomainChangedEvent();

  return (
    <div className="mv-frame">
      <AmbientBackground />
      <Sidebar entries={entries} />
      <main className="mv-main">
        {/* Keyed by path: every navigation mounts the page afresh and replays its entrance. */}
        <div key={pathname} className="mv-page">
          <Outlet />
        </div>
      </main>
      <BottomNav entries={entries} />
      <FullscreenButton fullscreen={fullscreen} onToggle={toggle} />
    </div>
  );
}
