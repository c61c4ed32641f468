// Where no libstb is there to link (the browser, MinGW), stb_image and
// stb_vorbis are compiled here from Debian's headers: the same code the Linux
// desktop links from Debian's libstb.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_vorbis.h>
