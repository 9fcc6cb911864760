import { useEffect } from "react";
import { RouterProvider } from "react-router";
import { ErrorBoundary } from "./errors/ErrorBoundary";
import { reportClientError } from "./errors/reportClientError";
import { useSessionStore } from "./sessionStore";

type Router = Parameters<typeof RouterProvider>[0]["router"];

function Boot({ router }: { router: Router }) {
  const booted = useSessionStore((s) => s.booted);
  useEffect(() => {
    void useSessionStore.getState().checkBootStatus();
  }, []);
  return booted ? <RouterProvider router={router} /> : <div className="mv-boot" />;
}

export function AppRoot({ router }: { router: Router }) {
  return (
    <ErrorBoundary scope="app" label="Mirevast" onError={reportClientError}>
      <Boot router={router} />
    </ErrorBoundary>
  );
}
