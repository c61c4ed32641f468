// Built with the graphics layer's include path: the game's headers are not on
// it, so this include must stop the compile (test layering_back_include).
#include "shell/myapp.h"
