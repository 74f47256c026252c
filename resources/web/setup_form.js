// The setup dialog on the page: filled from the dialog procedure's init ("id=value" lines),
// answered with the form's values, the chosen mode and the button pressed, as the
// desktop dialog's clicks would send them. Launch is also the click browsers ask for
// before sound and fullscreen. As in the dialog, no button is a default button: Enter in
// the Gamma box does nothing, Escape and the close box quit.
'use strict';

function setupForm(state) {
  const form = document.getElementById('setup');
  const controls = form.querySelectorAll('[data-id]');
  const given = new Map(state.split('\n').filter(Boolean).map((line) => {
    const at = line.indexOf('=');
    return [line.slice(0, at), line.slice(at + 1)];
  }));
  for (const control of controls) {
    const value = given.get(control.dataset.id);
    if (control.type === 'radio' || control.type === 'checkbox') control.checked = value === '1';
    else if (control.type === 'text') control.value = value === undefined ? '' : value;
  }
  window.vantle.phase = 'setup';
  document.getElementById('status').textContent = '';
  showScreen.running(false);  // the form again after a box: no show runs until Launch
  form.hidden = false;
  // The dialog's focus starts on its first tab stop, the Gamma box; on a touch screen that
  // would open the keyboard, so there nothing takes the focus.
  if (!matchMedia('(pointer: coarse)').matches) form.querySelector('[data-id="1026"]').focus();
  return new Promise((resolve) => {
    const answer = (button) => {
      form.hidden = true;
      form.onsubmit = form.onkeydown = null;
      const lines = [];
      let mode = 0;
      for (const control of controls) {
        if (control.type === 'radio') {
          lines.push(`${control.dataset.id}=${control.checked ? 1 : 0}`);
          if (control.checked) mode = control.dataset.id;
        } else if (control.type === 'checkbox') {
          lines.push(`${control.dataset.id}=${control.checked ? 1 : 0}`);
        } else if (control.type === 'text') {
          lines.push(`${control.dataset.id}=${control.value.replace(/[\r\n]/g, ' ')}`);
        }
      }
      lines.push(`mode=${mode}`, `button=${button}`);
      resolve(lines.join('\n'));
    };
    form.onsubmit = (event) => {
      event.preventDefault();
      const checked = (id) => form.querySelector(`[data-id="${id}"]`).checked;
      if (!checked(1011)) vantleSound.unlock();
      if (checked(1009)) showScreen.leaveFullscreen();
      else showScreen.enterFullscreen();
      window.vantle.phase = 'running';
      showScreen.running(true);
      answer(1004);
    };
    form.querySelector('[data-id="1005"]').onclick = () => answer(1005);
    form.querySelector('.close-box').onclick = () => answer(2);
    form.onkeydown = (event) => {
      if (event.key === 'Escape') answer(2);
      else if (event.key === 'Enter' && event.target.type === 'text') event.preventDefault();
    };
  });
}
