(() => {
  // The boxes that cut the chat orb's glow off: a box around it that clips, and the page's main
  // area when the glow sticks out of its sides before it has faded out (by nine tenths of its
  // width). One expression, evaluated by the browser test and by the window test alike.
  const glow = document.querySelector(".mv-chat__orb .mv-orb-glow");
  const main = document.querySelector(".mv-main");
  if (!glow || !main) return ["no glow"];
  const cut = [];
  for (let box = glow.parentElement; box && box !== main; box = box.parentElement) {
    const style = getComputedStyle(box);
    if (style.overflowX !== "visible" || style.overflowY !== "visible") cut.push(box.className);
  }
  const box = glow.getBoundingClientRect();
  const shown = 0.9 * (box.width / 2 - parseFloat(getComputedStyle(glow, "::before").left));
  const room = main.getBoundingClientRect();
  const middle = box.left + box.width / 2;
  if (middle - shown < room.left || middle + shown > room.right) cut.push("mv-main");
  return cut;
})()
