// A host that stands in for another: every virtual of QvGame passes to the
// inner host, made from the list in host/qvgame_virtuals.h, so that a
// stand-in overrides only what it changes and cannot leave a call to
// QvGame's own answer by forgetting it.
//
//   class Tap : public ForwardingHost {
//       int Millisecs() override { int now = inner->Millisecs(); Note(now); return now; }
//   };
//   tap.SetInner(QvGame::_game);  QvGame::_game = &tap;
//
// The stand-in's own QvGame state (delegate, guards) is never used: the
// inner host keeps the delegate and guards every event.
#pragma once

#include "host/qvgame.h"
#include "host/qvgame_virtuals.h"

class ForwardingHost : public QvGame {
public:
#define ZT_FORWARD(Return, Name, Params, Args) \
    Return Name Params override { return inner->Name Args; }
    ZT_QVGAME_SERVICES(ZT_FORWARD)
    ZT_QVGAME_EVENTS(ZT_FORWARD)
#undef ZT_FORWARD

    QvGame* Inner() const { return inner; }
    void SetInner(QvGame* host) { inner = host; }

protected:
    QvGame* inner = nullptr;
};
