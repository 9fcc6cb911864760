import type { PageDefinition } from "./navigation";

// Every page of the front end, in the order of the navigation; pages are added as they are built.
export const pages: PageDefinition[] = [];
