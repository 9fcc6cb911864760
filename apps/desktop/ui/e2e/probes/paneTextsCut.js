(() => {
  // The home page's module panes and the parts of them that do not show whole: a pane beyond the
  // window's sides, a text wider or taller than its box (an ellipsis, a line that runs on), a
  // part that reaches out of its pane, which clips, or a trend squeezed flat. One expression,
  // evaluated by the browser test and by the window test alike.
  const panes = [...document.querySelectorAll(".mv-home-pane")];
  if (panes.length !== 5) return ["panes: " + panes.length];
  const cut = [];
  for (const pane of panes) {
    const name = pane.querySelector(".mv-home-pane__title")?.textContent;
    const frame = pane.getBoundingClientRect();
    if (frame.left < -1 || frame.right > innerWidth + 1) cut.push(name + ": beyond the window");
    for (const part of pane.querySelectorAll(".mv-home-pane > *, .mv-home-pane__head > *")) {
      const box = part.getBoundingClientRect();
      const overrun = part instanceof HTMLElement && (part.scrollWidth > part.clientWidth + 1 || part.scrollHeight > part.clientHeight + 1);
      const outside = box.left < frame.left - 1 || box.right > frame.right + 1 || box.bottom > frame.bottom + 1;
      // The trend may give way to the texts, down to half its height, not to nothing.
      const squeezed = part instanceof SVGSVGElement && box.height < (box.width * 56) / 240 / 2;
      if (overrun || outside || squeezed) cut.push(name + ": " + (part.textContent || part.getAttribute("class")));
    }
  }
  return cut;
})()
