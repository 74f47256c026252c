// The loading screen's progress figure.
#include "shell/loading_screen.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "shell/render_window.h"

double loadingSweepDegrees(int percent) {
    // The single-precision -3.6 is a little above -3.6, so 45 % gives 251, not 252.
    const double factor = static_cast<double>(-3.6f);
    // 0 % gives 90; 10 % gives 90 - trunc(-35.999999) = 125.
    return 90.0 - std::trunc(percent * factor);
}

// Until begin, and after end, the quadric is null and drawFigure only clears.
void LoadingScreen::begin() { quadric = gluNewQuadric(); }

void LoadingScreen::end() {
    if (quadric) gluDeleteQuadric(quadric);
    quadric = nullptr;
}

void LoadingScreen::show(int percent) {
    RenderWindow& window = renderWindow();
    // Each call is a whole frame: drawn into the picture, placed in the window and swapped.
    window.beginPicture();
    drawFigure(percent);
    window.placePicture();
    window.swapBuffers();
}

void LoadingScreen::drawFigure(int percent) {
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -0.75f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // These states are disabled so the flat white outline does not depend on GL state set earlier,
    // and they stay disabled afterwards.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glColor3f(1.0f, 1.0f, 1.0f);
    if (quadric) {
        // The silhouette style draws only the disk's outline edges.
        gluQuadricDrawStyle(quadric, GLU_SILHOUETTE);
        gluPartialDisk(quadric, 0.0, static_cast<double>(0.2f), 100, 2, 90.0,
                       loadingSweepDegrees(percent));
    }
}

LoadingScreen& loadingScreen() {
    static LoadingScreen instance;
    return instance;
}
