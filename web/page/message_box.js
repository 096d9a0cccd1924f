// The game's modal message box: a title, an exclamation mark (or a stop
// sign for a fatal error), the text and one OK button. Enter, Space and
// Escape answer it; a key held as it opens does not.

const ICONS = {
  48: '<svg viewBox="0 0 32 32" width="32" height="32"><path d="M16 2 31 29H1Z" fill="#ffd400" stroke="#000"/><rect x="14.5" y="10" width="3" height="11" fill="#000"/><rect x="14.5" y="23" width="3" height="3" fill="#000"/></svg>',
  16: '<svg viewBox="0 0 32 32" width="32" height="32"><circle cx="16" cy="16" r="14" fill="#d00" stroke="#600"/><path d="M10 10 22 22M22 10 10 22" stroke="#fff" stroke-width="3.5"/></svg>',
};

export function showMessageBox({ text, title, style }, heldKeys, onClosed) {
  const previous = document.activeElement;
  const modal = document.createElement('div');
  modal.className = 'modal';
  const box = document.createElement('div');
  box.className = 'box';
  box.setAttribute('role', 'alertdialog');
  box.setAttribute('aria-modal', 'true');
  box.setAttribute('aria-label', title);
  const head = document.createElement('div');
  head.className = 'title';
  head.setAttribute('aria-hidden', 'true');
  head.textContent = title;
  const body = document.createElement('div');
  body.className = 'body';
  const icon = document.createElement('span');
  icon.setAttribute('role', 'img');
  icon.setAttribute('aria-label', '');
  icon.innerHTML = ICONS[style & 0x70] ?? ICONS[48];
  icon.firstChild.setAttribute('aria-hidden', 'true');
  const message = document.createElement('p');
  message.textContent = text;
  message.style.margin = '0';
  body.append(icon, message);
  const buttons = document.createElement('div');
  buttons.className = 'buttons';
  buttons.setAttribute('role', 'group');
  const ok = document.createElement('button');
  ok.type = 'button';
  ok.textContent = 'OK';
  buttons.append(ok);
  box.append(head, body, buttons);
  modal.append(box);

  const held = new Set(heldKeys);
  let done = false;
  const close = () => {
    if (done) return;
    done = true;
    modal.remove();
    document.removeEventListener('keydown', onKey, true);
    document.removeEventListener('keyup', onKeyUp, true);
    if (previous && previous.isConnected) previous.focus({ preventScroll: true });
    onClosed();
  };
  const onKey = (e) => {
    // Only the box takes keys while it is up; Tab stays on its one button.
    if (held.has(e.code) || e.key === 'Tab') {
      e.preventDefault();
      e.stopPropagation();
      return;
    }
    if (e.key === 'Escape' || e.key === 'Enter' || e.key === ' ') {
      e.preventDefault();
      e.stopPropagation();
      close();
      return;
    }
    if (!e.ctrlKey && !e.altKey && !e.metaKey) e.stopPropagation();
  };
  const onKeyUp = (e) => {
    held.delete(e.code);
    e.stopPropagation();
  };
  ok.addEventListener('click', close);
  document.addEventListener('keydown', onKey, true);
  document.addEventListener('keyup', onKeyUp, true);
  document.body.append(modal);
  ok.focus({ preventScroll: true });
  return { close };
}
