// Linked whole with only the host layer: a call from the host into the game,
// even through a declaration written by hand, must not link (test
// layering_back_call).
void InitGameGlobals();

void ResetTheGameFromTheHost() { InitGameGlobals(); }
