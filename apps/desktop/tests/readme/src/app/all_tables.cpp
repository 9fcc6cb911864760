// A registry the recipe of the stale README leaves out.
