import { useEffect, useMemo } from "react";
import { isRouteErrorResponse, useRouteError } from "react-router";
import { ErrorBoundary } from "./errors/ErrorBoundary";
import { reportClientError } from "./errors/reportClientError";

const reported = new Set<string>();

function asError(thrown: unknown): Error {
  if (thrown instanceof Error) return thrown;
  if (isRouteErrorResponse(thrown)) return new Error(`${thrown.status} ${thrown.statusText}`);
  return new Error(String(thrown));
}

function Rethrow({ error }: { error: Error }): never {
  throw error;
}

// Routing failed outside every page: report it once, then show the app-wide error view.
export function NavigationErrorView() {
  const thrown = useRouteError();
  const error = useMemo(() => asError(thrown), [thrown]);
  const message = `${error.name}: ${error.message}`;
  const stack = error.stack ?? "";

  useEffect(() => {
    const key = `${message}\n${stack}`;
    if (reported.has(key)) return;
    reported.add(key);
    reportClientError({ label: "Navigation", message, stack });
  }, [message, stack]);

  return (
    <ErrorBoundary scope="app" label="Mirevast">
      <Rethrow error={error} />
    </ErrorBoundary>
  );
}
