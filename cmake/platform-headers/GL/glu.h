// Stand-in seen by shell/ and game/ only: they draw, play and read input
// through graphics/, audio/, input/ and the host, never the platform itself.
#error "shell/ and game/ do not include OpenGL, OpenAL or GLFW headers (see docs/architecture.md)"
