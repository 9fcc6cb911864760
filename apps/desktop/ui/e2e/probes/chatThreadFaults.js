(() => {
  // What makes the chat's conversation hard to follow: a message that does not stand below the
  // one before it (an answer beside or above its question), a message that does not start where
  // the others do (the thread zig-zagging), a message on the far side of the orb's column (the
  // thread split around the orb), a question of more than 45 characters in a column narrower
  // than 45 of them, and a word of normal length split over two lines. One expression,
  // evaluated by the browser test and by the window test alike.
  const bubbles = [...document.querySelectorAll(".mv-thread .mv-bubble")].filter((bubble) => bubble.getBoundingClientRect().height > 0);
  if (bubbles.length === 0) return ["no conversation"];
  const faults = [];
  /** @param {Element} element */
  const name = (element) => `"${(element.textContent ?? "").trim().replace(/\s+/g, " ").slice(0, 30)}"`;

  // Half a pixel for boxes that end on fractions.
  for (let index = 1; index < bubbles.length; index += 1) {
    const before = bubbles[index - 1].getBoundingClientRect();
    const box = bubbles[index].getBoundingClientRect();
    if (box.top < before.bottom - 0.5) faults.push(`not below the message before: ${name(bubbles[index])}`);
  }

  // One thread: every message starts at the same left edge, the question as its answer.
  const edge = bubbles[0].getBoundingClientRect().left;
  for (const bubble of bubbles) {
    if (Math.abs(bubble.getBoundingClientRect().left - edge) > 0.5) faults.push(`out of the thread's line: ${name(bubble)}`);
  }

  // The thread stands before the orb's column: on its left, or above it in one column.
  const centre = document.querySelector(".mv-chat__centre")?.getBoundingClientRect();
  if (centre && centre.width > 0) {
    for (const bubble of bubbles) {
      const box = bubble.getBoundingClientRect();
      if (box.left >= centre.left - 0.5 && box.bottom > centre.top + 0.5 && box.top < centre.bottom - 0.5) faults.push(`beside or beyond the orb: ${name(bubble)}`);
    }
  }

  const measure = /** @type {CanvasRenderingContext2D} */ (document.createElement("canvas").getContext("2d"));
  for (const body of document.querySelectorAll(".mv-thread .mv-bubble--user .mv-bubble__body")) {
    if ((body.textContent ?? "").trim().length <= 45) continue;
    const style = getComputedStyle(body);
    measure.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
    const needed = (45 * measure.measureText("Die Rechnung ist bezahlt und wird verbucht.").width) / 43;
    const width = body.getBoundingClientRect().width;
    if (width < needed - 1) faults.push(`question column ${Math.round(width)} px of ${Math.round(needed)}: ${name(body)}`);
  }

  // A word of up to 24 letters, hyphenated parts counted apart, lies on one line.
  const texts = document.createTreeWalker(document.querySelector(".mv-thread") ?? document.body, NodeFilter.SHOW_TEXT);
  for (let node = texts.nextNode(); node; node = texts.nextNode()) {
    const text = node.textContent ?? "";
    for (const word of text.matchAll(/\p{L}{2,24}/gu)) {
      const range = document.createRange();
      range.setStart(node, word.index);
      range.setEnd(node, word.index + word[0].length);
      const lines = new Set([...range.getClientRects()].filter((r) => r.width > 0).map((r) => Math.round(r.top)));
      if (lines.size > 1) faults.push(`word split: ${word[0]}`);
    }
  }
  return [...new Set(faults)];
})()
