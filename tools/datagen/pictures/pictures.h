// Every picture of the show, each drawn by our own code. Sizes and layouts follow how
// the scenes map them; each file says where its pictures appear.
#pragma once

#include "tools/datagen/pictures/canvas.h"

// Intro (state 0 and 1).
Picture drawCityMap();        // KARTE
Picture drawStatic();         // NOISE
Picture drawCountdown();      // SYMBOLS (grey levels, stored as a palette picture)
Picture drawScroller();       // SCROLL1
Picture drawTitleColumn();    // ZEL

// Light on black: flares, fire and the flying sprites.
Picture drawLensFlare();      // FLARE
Picture drawFire();           // FEUER
Picture drawGrapes();         // GRAPE
Picture drawBeerGlass();      // BEER
Picture drawBicycle();        // FAHRRAD (grey levels, stored as a palette picture)
Picture drawHighWheeler();    // FAHRRAD1

// Stairs and city (states 2 and 3).
Picture drawNotes();          // NOTEN
Picture drawSkyline();        // PRAHA
Picture drawFilmEdges();      // KANTEN
Picture drawBareTree();       // BAUM

// Credits (state 4).
Picture drawEnvironment();    // ENVI.JPG
Picture drawNamePlate();      // TALVA
Picture drawCredits();        // CREDITS

// Street (state 5).
Picture drawNightStreet();    // STRASSE
Picture drawPoem();           // POEM

// End (state 7).
Picture drawPortrait();       // WOMAN
Picture drawPortraitMask();   // woman4_a.jpg
Picture drawClosingLine();    // ENDTEXT
Picture drawGreetings();      // GREETS

// Materials of the .3ds scenes.
Picture drawStoneSteps();     // material map of the stairs
Picture drawPlaster();        // walls of the stairwell
Picture drawBrass();          // the object over the stairs
Picture drawChrome();         // reflection map of the star
Picture drawStarSkin();       // texture of the star
Picture drawConcrete();       // the fog scene's blocks
Picture drawWindow();         // windows of the stairwell
