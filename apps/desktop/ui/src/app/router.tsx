import { lazy } from "react";
import { createHashRouter, type RouteObject } from "react-router";
import { AppLayout } from "./AppLayout";
import { navigationEntriesOf, type PageDefinition } from "./navigation";
import { NavigationErrorView } from "./NavigationErrorView";
import { NotFoundView } from "./NotFoundView";
import { pages } from "./pages";
import { RouteFrame } from "./RouteFrame";

function pageRoute({ path, routeLabel, load }: PageDefinition): RouteObject {
  const Page = lazy(() => load().then((Component) => ({ default: Component })));
  const element = (
    <RouteFrame label={routeLabel}>
      <Page />
    </RouteFrame>
  );
  return path === "/" ? { index: true, element } : { path, element };
}

export function appRoutes(pageList: readonly PageDefinition[] = pages): RouteObject[] {
  return [
    {
      path: "/",
      element: <AppLayout entries={navigationEntriesOf(pageList)} />,
      errorElement: <NavigationErrorView />,
      children: [...pageList.map(pageRoute), { path: "*", element: <NotFoundView /> }],
    },
  ];
}

export const createAppRouter = (pageList?: readonly PageDefinition[]) => createHashRouter(appRoutes(pageList));
