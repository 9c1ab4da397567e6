// The PNG writer's code. On a desktop it comes compiled with Debian's libstb; the
// browser build compiles the same header's implementation here.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
