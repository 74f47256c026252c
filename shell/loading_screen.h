// The progress figure drawn between the loading steps: a white pie outline that grows
// with the percentage and closes into a circle.
#pragma once

struct GLUquadric;

struct LoadingScreen {
    GLUquadric* quadric = nullptr;

    void begin();  // creates the quadric
    void end();    // deletes it
    // Draws the figure for `percent` and swaps buffers. Leaves culling, depth testing
    // and 2D texturing off.
    void show(int percent);
    // The drawing part of show, without the swap.
    void drawFigure(int percent);
};

// The sweep of the figure in degrees: 90 - trunc(percent * -3.6f).
double loadingSweepDegrees(int percent);

// The process's one loading screen.
LoadingScreen& loadingScreen();
