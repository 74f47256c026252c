// The page plays again without a network: once the program and the data have been
// downloaded, the service worker (service_worker.js) is registered and keeps this build's
// files. Browsers without service workers, and pages not served from a secure origin
// (https, or http on this machine), play on line only.
'use strict';

const pageOffline = {
  keep() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('service_worker.js').catch((error) => {
      console.warn(`The page cannot be kept for playing without a network: ${error.message}`);
    });
  },
};
