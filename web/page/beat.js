// A steady beat from a dedicated worker, whose timers the browser does not
// slow down when the tab is hidden or its frames stop (the page's own
// timers fall to about one a second there). The page is told at every
// step of the game's timer grid; the ticks themselves are counted on the
// page's clock, so a late or lost beat changes nothing but when they run.
//   postMessage(stepMs) starts the beat, postMessage(0) stops it.
let step = 0;
let next = 0;
let timer = null;

function beat() {
  postMessage(null);
  const now = performance.now();
  // On the grid, never early: a beat woken late skips the steps it missed.
  do next += step; while (next <= now);
  timer = setTimeout(beat, Math.ceil(next - now));
}

onmessage = ({ data }) => {
  clearTimeout(timer);
  timer = null;
  if (!(data > 0)) return;
  step = data;
  next = performance.now() + step;
  timer = setTimeout(beat, Math.ceil(step));
};
