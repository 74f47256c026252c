// The GL library the show draws with, introduced to the platform layer: the desktop's
// OpenGL needs nothing; the OpenGL ES layer must hear of every context made or given back
// (it keeps GL's state itself) and answers for the entry points it draws itself. The
// build takes gl_library_desktop.cpp or gl_library_es.cpp.
#pragma once

// Registers the library's hooks with the platform layer; call before making a context.
void useGlLibrary();
