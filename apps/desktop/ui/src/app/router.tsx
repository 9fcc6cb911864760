import { lazy } from "react";
import { createHashRouter, type RouteObject } from "react-router";
import { isPageDefinition } from "../navigation/pageDefinition";
import { AppLayout } from "./AppLayout";
import { NavigationErrorView } from "./NavigationErrorView";
import { NotFoundView } from "./NotFoundView";
import { routedPages, type RoutedPage } from "./pages";
import { RouteFrame } from "./RouteFrame";

function pageRoute({ route, load }: RoutedPage): RouteObject {
  const Page = lazy(() => load().then((Component) => ({ default: Component })));
  const element = (
    <RouteFrame label={route.routeLabel}>
      <Page />
    </RouteFrame>
  );
  return route.path === "/" ? { index: true, element } : { path: route.path.slice(1), element };
}

export function appRoutes(pageList: readonly RoutedPage[] = routedPages): RouteObject[] {
  return [
    {
      path: "/",
      element: <AppLayout entries={pageList.map((page) => page.route).filter(isPageDefinition)} />,
      errorElement: <NavigationErrorView />,
      children: [...pageList.map(pageRoute), { path: "*", element: <NotFoundView /> }],
    },
  ];
}

export const createAppRouter = (pageList?: readonly RoutedPage[]) => createHashRouter(appRoutes(pageList));
