// On the desktop the image reader and writer come compiled in Debian's libstb; the browser build
// compiles them here from the same package's headers.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
