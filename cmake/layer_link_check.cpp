// Linked with one whole layer library and only what that layer may use: the
// link fails when the layer calls into a layer above it (cmake/layers.cmake).
int main() { return 0; }
