(() => {
  // What keeps the open page from using the window as a person sees it: its content starting
  // in the lower half, a text wrapping in a column narrower than 45 characters, a part cut by
  // the window or by a box that clips it, a part hidden under the frame's floating pieces (the
  // status island, the switcher, the round tools), a form field whose only label is its
  // placeholder. One expression, evaluated by the browser test and by the window test alike.
  const faults = [];
  /** @param {Element} element */
  const name = (element) => {
    const text = (element.getAttribute("aria-label") || element.textContent || "").trim().replace(/\s+/g, " ");
    return `${element.tagName.toLowerCase()}.${String(element.getAttribute("class") ?? "").split(" ")[0]} "${text.slice(0, 40)}"`;
  };
  /** @param {Element} element */
  const shown = (element) => {
    if (element.closest("[aria-hidden='true'], .mv-ambient")) return false;
    // Inside a closed fold, say, the box is laid out but not drawn.
    if (typeof element.checkVisibility === "function" && !element.checkVisibility({ visibilityProperty: true, contentVisibilityAuto: true })) return false;
    const box = element.getBoundingClientRect();
    if (box.width < 1 || box.height < 1) return false;
    const style = getComputedStyle(element);
    return style.visibility !== "hidden" && Number(style.opacity) > 0.05;
  };
  // The frame's pieces that float over the pages.
  const floating = [...document.querySelectorAll(".mv-island, .mv-switcher, .mv-frame__tools, .mv-fullscreen")];
  const page = document.querySelector(".mv-page");
  const main = document.querySelector(".mv-main");
  // A full-window layer over the frame (a greeting, a dialog) is the page being looked at.
  const layer = [...document.querySelectorAll("#root *")].find((element) => {
    const style = getComputedStyle(element);
    return style.position === "fixed" && Number(style.zIndex) >= 60 && shown(element) && element.getBoundingClientRect().width > innerWidth / 2;
  });
  const scope = layer ?? page;
  if (!scope) return ["no page"];

  // The content: the first block that is not the page's title or the orb.
  const blocks = [...scope.querySelectorAll("section, form, table, ul, ol, textarea, .mv-card, .mv-module-section, .mv-workspace__hero")].filter(
    (element) => shown(element) && !element.closest("header, .mv-orb, nav"),
  );
  const top = Math.min(...blocks.map((element) => element.getBoundingClientRect().top));
  if (blocks.length > 0 && top >= innerHeight / 2) faults.push(`content starts at ${Math.round(top)} of ${innerHeight}`);

  // The room a line of 45 characters takes in an element's font.
  const measure = /** @type {CanvasRenderingContext2D} */ (document.createElement("canvas").getContext("2d"));
  /** @param {Element} element */
  const columnFor = (element) => {
    const style = getComputedStyle(element);
    measure.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
    return (45 * measure.measureText("Die Rechnung ist bezahlt und wird verbucht.").width) / 43;
  };
  // Which sides a box cuts off: a side that scrolls shows all in time.
  /** @param {string} value */
  const clipping = (value) => value === "hidden" || value === "clip";
  const narrow = new Set();
  const cut = new Set();
  const texts = document.createTreeWalker(scope, NodeFilter.SHOW_TEXT);
  for (let node = texts.nextNode(); node; node = texts.nextNode()) {
    const text = (node.textContent ?? "").trim();
    const holder = node.parentElement;
    if (text.length < 2 || !holder || !shown(holder) || holder.closest("svg")) continue;
    const range = document.createRange();
    range.selectNodeContents(node);
    const lines = new Set([...range.getClientRects()].filter((r) => r.width > 0).map((r) => Math.round(r.top)));
    // A column: a text that runs down three lines or more (a caption may take two).
    if (lines.size > 2 && text.length > 45 && !narrow.has(holder)) {
      const style = getComputedStyle(holder);
      const width = holder.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
      if (width > 0 && width < columnFor(holder) - 1) {
        narrow.add(holder);
        faults.push(`narrow column (${Math.round(width)} px): ${name(holder)}`);
      }
    }
    // Cut: by the window, by its own box (an ellipsis without the whole text as tooltip), or
    // by a box around it that clips.
    const box = range.getBoundingClientRect();
    if (box.width < 1) continue;
    const inFixed = [...floating, layer].some((piece) => piece?.contains(holder));
    const outside = box.left < -1 || box.right > innerWidth + 1 || (inFixed && (box.top < -1 || box.bottom > innerHeight + 1));
    /** @type {Element | null} */
    let clippedBy = null;
    // A box that scrolls on a side shows all of it in time, whatever clips further out.
    let scrollsX = false;
    let scrollsY = false;
    for (let around = /** @type {Element | null} */ (holder); around && around !== document.body; around = around.parentElement) {
      const style = getComputedStyle(around);
      const x = !scrollsX && clipping(style.overflowX);
      const y = !scrollsY && clipping(style.overflowY);
      const frame = around.getBoundingClientRect();
      const ownEllipsis = around === holder && style.textOverflow === "ellipsis" && holder.closest("[title]");
      const sideways = x && (box.left < frame.left - 1 || box.right > frame.right + 1);
      const upright = y && (box.top < frame.top - 1 || box.bottom > frame.bottom + 1);
      if (!ownEllipsis && (sideways || upright)) {
        clippedBy = around;
        break;
      }
      scrollsX ||= style.overflowX === "auto" || style.overflowX === "scroll";
      scrollsY ||= style.overflowY === "auto" || style.overflowY === "scroll";
    }
    if ((outside || clippedBy) && !cut.has(holder)) {
      cut.add(holder);
      faults.push(`cut${clippedBy ? ` by ${name(clippedBy).split(" ")[0]}` : " by the window"}: ${name(holder)}`);
    }
  }

  // Covered: a part of the page that shows under a floating piece, where the main area lets it
  // be seen, or whose middle a floating piece takes.
  if (!layer && page && main) {
    const room = main.getBoundingClientRect();
    const seen = new Set();
    for (const element of page.querySelectorAll("h1, h2, h3, p, li, label, button, a, input, select, textarea, td, th")) {
      if (!shown(element) || seen.has(element)) continue;
      const box = element.getBoundingClientRect();
      const top = Math.max(box.top, room.top);
      const bottom = Math.min(box.bottom, room.bottom);
      if (bottom <= top) continue;
      for (const piece of floating) {
        const over = piece.getBoundingClientRect();
        const meets = box.left < over.right && box.right > over.left && top < over.bottom && bottom > over.top;
        const middle = document.elementFromPoint((box.left + box.right) / 2, (top + bottom) / 2);
        if (meets || (middle && piece.contains(middle))) {
          seen.add(element);
          faults.push(`under ${name(piece).split(" ")[0]}: ${name(element)}`);
          break;
        }
      }
    }
  }

  // Form fields: a label one can see, not the placeholder alone.
  for (const field of /** @type {NodeListOf<HTMLInputElement>} */ (scope.querySelectorAll("input, select, textarea"))) {
    if (!shown(field) || field.type === "hidden" || field.type === "file") continue;
    // A search field, and a form's one field beside its send button, say what they are by
    // what is typed into them.
    const form = field.closest("form");
    const alone = form && form.querySelectorAll("input, select, textarea").length === 1 && form.querySelector("button[type='submit']");
    if (field.type === "search" || alone) continue;
    /** @type {Element[]} */
    const labels = [...(field.labels ?? [])];
    for (const id of (field.getAttribute("aria-labelledby") ?? "").split(/\s+/).filter(Boolean)) {
      const by = document.getElementById(id);
      if (by) labels.push(by);
    }
    const visible = labels.some((label) => shown(label) && label instanceof HTMLElement && label.innerText.trim().length > 0);
    if (!visible) faults.push(`unlabelled field: ${field.tagName.toLowerCase()} "${field.getAttribute("aria-label") ?? field.placeholder ?? field.name}"`);
  }
  return faults;
})()
