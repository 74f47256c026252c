// The keyboard of a message box, as a desktop box has it: the focus starts on its first
// button and stays among its buttons while the box is up (Tab and Shift+Tab go round
// them; a click elsewhere gives it back), Enter presses the button that has the focus and
// Escape the one that cancels, where the box has one. The keys pressed in the box go no
// further: the show and the page's own keys do not see them.
'use strict';

const boxKeys = (() => {
  // Holds the focus in `box` among `buttons` until the returned function is called.
  function hold(box, buttons, cancel) {
    const focused = () => buttons.indexOf(document.activeElement);
    const onKey = (event) => {
      event.stopPropagation();
      if (event.key === 'Tab') {
        event.preventDefault();
        const step = event.shiftKey ? buttons.length - 1 : 1;
        buttons[(Math.max(focused(), 0) + step) % buttons.length].focus();
      } else if (event.key === 'Escape') {
        event.preventDefault();
        if (cancel) cancel.click();
      } else if (event.key === 'Enter') {
        event.preventDefault();
        (buttons[focused()] || buttons[0]).click();
      }
    };
    const onFocus = (event) => {
      if (!box.contains(event.target)) buttons[0].focus();
    };
    box.addEventListener('keydown', onKey);
    document.addEventListener('focusin', onFocus);
    buttons[0].focus();
    return () => {
      box.removeEventListener('keydown', onKey);
      document.removeEventListener('focusin', onFocus);
    };
  }

  return { hold };
})();
