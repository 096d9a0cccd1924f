// The style of the game's windows: Fusion, with three changes. The focus
// ring of every styled control is the game's own (black or white after
// what lies under it), so it shows on any face; dialog buttons carry
// their text alone; and the warning icon, 32 pixels as a message box's
// icon has long been, is drawn at device resolution.
#pragma once

#include <QProxyStyle>

namespace rollumo {

class GameStyle final : public QProxyStyle {
    Q_OBJECT
public:
    GameStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace rollumo
