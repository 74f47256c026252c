// What goes wrong in the page's scripts, kept where a test can read it (window.vantle.errors,
// through page.js) in any browser, also those whose driver hears nothing of the console:
// uncaught errors, failed loads of the page's own files, and promises rejected unhandled.
'use strict';

const pageErrors = [];

window.addEventListener('error', (event) => {
  if (event.error || event.message) {
    const where = event.filename ? ` (${event.filename.replace(/^.*\//, '')}:${event.lineno})` : '';
    pageErrors.push(`${event.message || event.error}${where}`);
  } else if (event.target && event.target !== window) {
    pageErrors.push(`failed to load ${event.target.src || event.target.href || event.target.tagName}`);
  }
}, true);

window.addEventListener('unhandledrejection', (event) => {
  const reason = event.reason;
  pageErrors.push(`unhandled rejection: ${reason && reason.message ? reason.message : String(reason)}`);
});
