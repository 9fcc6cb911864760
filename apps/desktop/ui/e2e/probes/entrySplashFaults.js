(() => {
  // What keeps a module page's entry splash from standing whole in the window: no splash, a part
  // beyond the window's edges, a page that scrolls to reach it, or a part still moving. Call it
  // when the user has been idle a while for the last. One expression, evaluated by the browser
  // test and by the window test alike.
  const splash = document.querySelector(".mv-entry-splash");
  if (!splash) return ["no splash"];
  const faults = [];
  for (const part of splash.querySelectorAll("*")) {
    const box = part.getBoundingClientRect();
    if (box.width === 0 && box.height === 0) continue;
    if (box.left < -1 || box.right > innerWidth + 1 || box.top < -1 || box.bottom > innerHeight + 1) {
      faults.push("beyond the window: " + (part.textContent.trim() || part.getAttribute("class")));
    }
  }
  const main = document.querySelector(".mv-main");
  if (main && main.scrollHeight > main.clientHeight + 1) faults.push("the page scrolls");
  const moving = splash.getAnimations({ subtree: true }).filter((a) => a.playState === "running");
  if (moving.length > 0) faults.push("moving: " + moving.length);
  return faults;
})()
