#pragma once

// The interface between the library and its video-capture module, libsdktarvo-videoio.so,
// which the library opens the first time a camera is opened. The module holds OpenCV's videoio
// and with it FFmpeg, GStreamer and the rest of their tree: linked into the library, every host
// would load them before main, camera or not. The interface is plain C, so nothing of either
// side's C++ (exceptions included) crosses it.

extern "C" {

// The interface version the module was built with; the library refuses any other.
#define TARVO_VIDEOIO_VERSION 1

// Answers TARVO_VIDEOIO_VERSION.
typedef int (*tarvo_videoio_version_fn)(void);
// Opens V4L2 device `index`, asking for `width` x `height`; null when it cannot be opened.
typedef void* (*tarvo_videoio_open_fn)(int index, int width, int height);
// Waits for the next frame and writes it as RGBA rows into the buffer `allocate` gives for its
// size (width * height * 4 bytes; null refuses the frame). 1: a frame; 0: the device gave
// none; -1: the capture failed.
typedef unsigned char* (*tarvo_videoio_allocate_fn)(void* context, int width, int height);
typedef int (*tarvo_videoio_read_fn)(void* capture, tarvo_videoio_allocate_fn allocate,
                                     void* context);
// Releases the device and the capture.
typedef void (*tarvo_videoio_close_fn)(void* capture);

}  // extern "C"
