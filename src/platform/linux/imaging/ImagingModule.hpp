#pragma once

// The interface between the library and its imaging module, libsdktarvo-imaging.so, which the
// library opens the first time a camera frame's outlines are looked for or a picture is scaled.
// The module holds OpenCV's core and image processing, and with them TBB, LAPACK, BLAS and the
// Fortran runtime: linked into the library, every host would load them before main. The
// interface is plain C, so nothing of either side's C++ (exceptions included) crosses it.
// Pixels are RGBA rows, top row first, four bytes a pixel, rows packed.

extern "C" {

// The interface version the module was built with; the library refuses any other.
#define TARVO_IMAGING_VERSION 1

// Answers TARVO_IMAGING_VERSION.
typedef int (*tarvo_imaging_version_fn)(void);

// One candidate outline: its four corners (x0, y0, x1, y1, ..., in pixels, rows downwards, in
// the order the outline runs) and its area in square pixels.
typedef void (*tarvo_imaging_quadrilateral_fn)(void* context, const int* corners, double area);
// Hands `candidate` every convex four-cornered outline the edge pass finds in `rgba`
// (`width` x `height`), in the order found. 0: done; -1: the pass failed (the candidates handed
// so far stand).
typedef int (*tarvo_imaging_find_quadrilaterals_fn)(const unsigned char* rgba, int width,
                                                    int height,
                                                    tarvo_imaging_quadrilateral_fn candidate,
                                                    void* context);

// Draws `source` (`width` x `height`) into `target` (`targetWidth` x `targetHeight`): averaged
// over areas when it shrinks both ways, bilinear otherwise. 1: drawn; 0: failed.
typedef int (*tarvo_imaging_scale_fn)(const unsigned char* source, int width, int height,
                                      unsigned char* target, int targetWidth, int targetHeight);

}  // extern "C"
