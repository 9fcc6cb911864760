import type { PageDefinition } from "./navigation";

// Every page of the front end, in the order of the navigation; pages are added as they are built,
// each as `load: () => import("../pages/<page>/<Page>").then((m) => m.<Page>)`.
export const pages: PageDefinition[] = [];
