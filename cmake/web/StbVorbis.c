/* The code of stb's Ogg Vorbis decoder, which the native build takes from Debian's libstb;
   alone in its file because its short macro names would leak into others. */
#include <stb/stb_vorbis.h>
