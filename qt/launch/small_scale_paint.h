// Qt 6.4's painter applies no device pixel ratio below 1: a widget drawn
// at --scale 0.5 comes out at full size in the top-left quarter of its
// window, and a child lands far from where its clip is. This filter
// draws every widget of a window below 1 through a painter scaled to the
// window's ratio, as a widget is drawn into a transformed view.
#pragma once

#include <QObject>

namespace rollumo {

class SmallScalePaint final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool drawing_ = false;
};

} // namespace rollumo
