// The game's windows in the page, kept in line with the changes the web
// host reports: each screen a window with a title bar and a close button,
// stacked like desktop windows (the newest on top), each control the
// browser's own element at its layout box.

const FACES = {
  'MS Sans Serif': '"Rollumo Sans", "Liberation Sans", sans-serif',
  'Agency FB': '"Rollumo Title", "OSP-DIN", "Rollumo Title Narrow", "Routed Gothic Narrow", sans-serif-condensed, sans-serif',
};
const HATCH = 8;

function px(n) {
  return `${n}px`;
}

function place(el, c) {
  el.style.left = px(c.x);
  el.style.top = px(c.y);
  el.style.width = px(Math.max(c.w, 0));
  el.style.height = px(Math.max(c.h, 0));
  el.hidden = !c.visible;
}

function font(el, c) {
  el.style.fontFamily = FACES[c.face] ?? FACES['MS Sans Serif'];
  el.style.fontSize = px(c.size);
  el.style.fontWeight = c.bold ? '700' : '400';
  el.style.fontStyle = c.italic ? 'italic' : 'normal';
}

// Where the hatch's columns fall in a shape at `x`: on the window's grid.
function hatchPhase(x) {
  return `${(((HATCH - (x % HATCH)) % HATCH) + HATCH) % HATCH}px 0`;
}

function shapeLook(el, c) {
  const fill = c.fill === 'opaque' ? c.back : c.fill === 'solid' ? c.fillColor : 'transparent';
  el.style.backgroundColor = fill;
  if (c.fill === 'vertical') {
    // One-pixel columns every 8 pixels of the window, wherever the shape is.
    el.style.backgroundImage = `repeating-linear-gradient(to right, ${c.fillColor} 0 1px, transparent 1px ${HATCH}px)`;
    el.style.backgroundPosition = hatchPhase(c.x);
  } else {
    el.style.backgroundImage = '';
  }
  el.style.border = c.border === 'none' ? 'none' : `1px solid ${c.border === 'colored' ? c.borderColor : '#000000'}`;
  el.style.borderRadius = c.outline === 'oval' ? '50%' : c.outline === 'rounded' ? px(Math.min(c.w, c.h) / 6) : '0';
}

export class Desktop {
  // `game` answers the windows' events with changes, which come back here.
  constructor(root, announcer, events) {
    this.root = root;
    this.announcer = announcer;
    this.events = events; // { click(screen, control), key(...), close(screen) }
    this.windows = new Map();
    this.stack = 0;
    this.opened = 0;
    this.held = new Set(); // keys down, by code
    this.scale = 1;
    this.ghost = null;
  }

  setScale(scale) {
    this.scale = scale;
    document.documentElement.style.setProperty('--window-scale', String(scale));
  }

  apply(changes) {
    for (const change of changes) {
      switch (change.op) {
        case 'open': this.open(change); break;
        case 'show': this.show(change.screen); break;
        case 'close': this.remove(change.screen); break;
        case 'set': this.set(change.screen, change.control); break;
        case 'moves': {
          const m = change.moves;
          for (let k = 0; k < m.length; k += 4) this.move(m[k], m[k + 1], m[k + 2], m[k + 3]);
          break;
        }
        case 'refused': this.restore(change.screen); break;
        case 'ghost': this.setGhost(change.shape); break;
        default: break;
      }
    }
  }

  open({ screen, name, caption, w, h, back, controls }) {
    this.remove(screen);
    const win = document.createElement('section');
    win.className = 'window';
    win.dataset.screen = name;
    win.setAttribute('aria-label', caption);
    win.setAttribute('role', 'dialog');
    const offset = 24 * (this.opened++ % 8);
    win.style.left = px(16 + offset);
    win.style.top = px(16 + offset);
    win.hidden = true;

    const title = document.createElement('div');
    title.className = 'title';
    title.setAttribute('aria-hidden', 'true');
    const text = document.createElement('span');
    text.textContent = caption;
    const close = document.createElement('button');
    close.type = 'button';
    close.className = 'close';
    close.tabIndex = -1;
    close.title = 'Close';
    close.textContent = '✕';
    close.addEventListener('click', (e) => {
      e.stopPropagation();
      this.events.close(screen);
    });
    title.append(text, close);
    // The title bar moves the window, as a window manager's does.
    title.addEventListener('pointerdown', (e) => {
      if (e.target === close || e.button !== 0) return;
      const left = parseFloat(win.style.left);
      const top = parseFloat(win.style.top);
      const { clientX, clientY } = e;
      title.setPointerCapture(e.pointerId);
      const follow = (m) => {
        // Zoomed windows take their places in zoomed pixels.
        win.style.left = px(Math.max(0, left + (m.clientX - clientX) / this.scale));
        win.style.top = px(Math.max(0, top + (m.clientY - clientY) / this.scale));
      };
      const stop = () => {
        title.removeEventListener('pointermove', follow);
        title.removeEventListener('pointerup', stop);
        title.removeEventListener('pointercancel', stop);
      };
      title.addEventListener('pointermove', follow);
      title.addEventListener('pointerup', stop);
      title.addEventListener('pointercancel', stop);
    });

    const client = document.createElement('div');
    client.className = 'client';
    client.style.width = px(w);
    client.style.height = px(h);
    client.style.backgroundColor = back;
    win.append(title, client);

    const entry = { screen, name, win, client, elements: [], views: [], heldAtOpen: new Set(this.held), takesKeys: true };
    for (const c of controls) this.create(entry, c);
    entry.takesKeys = !entry.elements.some((el) => el && el.matches('button, label.option'));
    if (entry.takesKeys) client.tabIndex = 0;
    // Tab goes round the window's own controls, as in a desktop window.
    win.addEventListener('keydown', (e) => {
      if (e.key !== 'Tab' || e.ctrlKey || e.altKey || e.metaKey) return;
      const stops = this.tabStops(entry);
      if (stops.length === 0) return;
      const at = stops.indexOf(document.activeElement);
      const next = e.shiftKey ? (at <= 0 ? stops.length - 1 : at - 1) : (at + 1) % stops.length;
      e.preventDefault();
      stops[next].focus();
    });
    win.addEventListener('pointerdown', () => this.raise(entry), true);
    win.addEventListener('focusin', () => this.raise(entry));
    this.windows.set(screen, entry);
    this.root.append(win);
  }

  create(entry, c) {
    const parent = c.in >= 0 && entry.elements[c.in] ? entry.elements[c.in] : entry.client;
    let el = null;
    switch (c.kind) {
      case 'shape':
        el = document.createElement('div');
        el.className = 'shape painted';
        break;
      case 'label':
        el = document.createElement('p');
        el.className = 'label painted';
        break;
      case 'button':
        el = document.createElement('button');
        el.type = 'button';
        el.className = 'control widget';
        el.addEventListener('click', () => this.events.click(entry.screen, c.i));
        break;
      case 'option': {
        el = document.createElement('label');
        el.className = 'option widget';
        const input = document.createElement('input');
        input.type = 'radio';
        input.name = `${entry.name}-${parent === entry.client ? 'screen' : entry.views[c.in].name}`;
        input.setAttribute('aria-label', c.caption);
        input.addEventListener('click', () => this.events.click(entry.screen, c.i));
        const text = document.createElement('span');
        text.setAttribute('aria-hidden', 'true');
        el.append(input, text);
        break;
      }
      case 'frame': {
        el = document.createElement('fieldset');
        el.className = 'frame widget';
        break;
      }
      default: break;
    }
    entry.elements[c.i] = el;
    entry.views[c.i] = c;
    if (!el) return;
    el.dataset.control = c.name;
    parent.append(el);
    this.draw(entry, c, el);
  }

  draw(entry, c, el) {
    place(el, c);
    if (el.base) {
      el.base = null;
      el.style.transform = '';
    }
    switch (c.kind) {
      case 'shape':
        shapeLook(el, c);
        break;
      case 'label':
        // A value is read with its caption ("Lives: 5"), as the desktop's
        // screen readers read it; the eye sees the value alone.
        if (c.spoken !== c.caption) {
          const seen = document.createElement('span');
          seen.setAttribute('aria-hidden', 'true');
          seen.textContent = c.caption;
          const heard = document.createElement('span');
          heard.className = 'unseen';
          heard.textContent = c.spoken;
          el.replaceChildren(seen, heard);
        } else {
          el.textContent = c.caption;
        }
        el.style.color = c.fore;
        el.style.backgroundColor = c.back;
        el.classList.toggle('center', c.center);
        font(el, c);
        // An empty label is nothing to read.
        el.setAttribute('aria-hidden', c.caption.trim() === '' ? 'true' : 'false');
        break;
      case 'button':
        el.textContent = c.caption;
        el.style.backgroundColor = c.back;
        el.disabled = !c.enabled;
        font(el, c);
        break;
      case 'option': {
        const input = el.firstChild;
        el.lastChild.textContent = c.caption;
        input.checked = c.value;
        input.setAttribute('aria-label', c.caption);
        input.disabled = !c.enabled;
        el.style.color = c.fore;
        el.style.backgroundColor = c.back;
        font(el, c);
        break;
      }
      case 'frame': {
        let legend = el.querySelector(':scope > legend');
        if (c.caption) {
          if (!legend) {
            legend = document.createElement('legend');
            el.prepend(legend);
          }
          legend.textContent = c.caption;
          legend.setAttribute('aria-hidden', 'true');
          el.setAttribute('aria-label', c.caption);
          legend.style.color = c.fore;
          legend.style.backgroundColor = c.back;
        } else {
          if (legend) legend.remove();
          el.removeAttribute('aria-label');
        }
        el.style.backgroundColor = c.back;
        el.style.color = c.fore;
        font(el, c);
        // Half the caption line of Liberation Sans (ascent 0.905, descent 0.212).
        el.style.setProperty('--line-middle', px(Math.floor((Math.ceil(0.905 * c.size) + Math.ceil(0.212 * c.size)) / 2)));
        break;
      }
      default: break;
    }
  }

  set(screen, c) {
    const entry = this.windows.get(screen);
    if (!entry) return;
    const el = entry.elements[c.i];
    const before = entry.views[c.i];
    entry.views[c.i] = c;
    if (!el) return;
    this.draw(entry, c, el);
    // The labels their layouts mark announced are told as they change, as
    // the desktop tells them.
    if (c.kind === 'label' && c.announced && c.visible && c.caption.trim() !== '' &&
        (!before || before.caption !== c.caption || !before.visible))
      this.announce(c.spoken);
  }

  move(screen, i, x, y) {
    const entry = this.windows.get(screen);
    const el = entry?.elements[i];
    if (!el) return;
    const c = entry.views[i];
    c.x = x;
    c.y = y;
    if (c.kind === 'shape' && c.fill === 'vertical') {
      // The hatch keeps to the window's columns as the shape moves.
      el.style.left = px(x);
      el.style.top = px(y);
      el.style.backgroundPosition = hatchPhase(x);
      return;
    }
    // A shape that moves is a layer of its own, moved by the compositor
    // without a new layout or paint.
    if (!el.base) {
      el.base = { x: parseFloat(el.style.left), y: parseFloat(el.style.top) };
      el.style.willChange = 'transform';
    }
    const { base } = el;
    el.style.transform = `translate(${x - base.x}px, ${y - base.y}px)`;
  }

  // A refused click: the options show the model's choice again.
  restore(screen) {
    const entry = this.windows.get(screen);
    if (!entry) return;
    entry.views.forEach((c, i) => {
      if (c && c.kind === 'option') entry.elements[i].firstChild.checked = c.value;
    });
  }

  announce(text) {
    // The same words twice in a row are still news.
    this.announcer.textContent = '';
    requestAnimationFrame(() => {
      this.announcer.textContent = text;
    });
  }

  // The window's Tab stops in layout order: its buttons, and one stop for
  // each group of option buttons (the chosen one, else the first).
  tabStops(entry) {
    const stops = [];
    const groups = new Set();
    for (const el of entry.client.querySelectorAll('button, input')) {
      if (el.disabled || el.closest('[hidden]')) continue;
      if (el.type === 'radio') {
        if (groups.has(el.name)) continue;
        groups.add(el.name);
        const checked = entry.client.querySelector(`input[name="${CSS.escape(el.name)}"]:checked`);
        stops.push(checked ?? el);
      } else {
        stops.push(el);
      }
    }
    if (stops.length === 0 && entry.takesKeys) stops.push(entry.client);
    return stops;
  }

  show(screen) {
    const entry = this.windows.get(screen);
    if (!entry) return;
    entry.win.hidden = false;
    this.raise(entry);
    // The first control in tab order takes the focus, or the screen itself.
    const first = entry.client.querySelector('button:not([disabled]), input:not([disabled])');
    (first ?? entry.client).focus({ preventScroll: true });
  }

  raise(entry) {
    if (entry.win.style.zIndex !== String(this.stack)) entry.win.style.zIndex = String(++this.stack);
    for (const other of this.windows.values()) other.win.classList.toggle('active', other === entry);
  }

  remove(screen) {
    const entry = this.windows.get(screen);
    if (!entry) return;
    const hadFocus = entry.win.contains(document.activeElement);
    entry.win.remove();
    this.windows.delete(screen);
    if (screen === 2 && this.ghost) this.setGhost(null);
    if (hadFocus) this.focusTop();
  }

  removeAll() {
    for (const screen of [...this.windows.keys()]) this.remove(screen);
  }

  focusTop() {
    let top = null;
    for (const entry of this.windows.values())
      if (!entry.win.hidden && (!top || Number(entry.win.style.zIndex) > Number(top.win.style.zIndex))) top = entry;
    if (top) this.show(top.screen);
  }

  // The window a key goes to: the one holding the focus.
  focused() {
    for (const entry of this.windows.values()) if (entry.win.contains(document.activeElement)) return entry;
    return null;
  }

  setGhost(shape) {
    if (this.ghost) this.ghost.remove();
    this.ghost = null;
    const entry = this.windows.get(2);
    if (!shape || !entry) return;
    const el = document.createElement('div');
    el.className = 'shape ghost';
    el.setAttribute('aria-hidden', 'true');
    place(el, shape);
    shapeLook(el, shape);
    entry.client.append(el);
    this.ghost = el;
  }
}
