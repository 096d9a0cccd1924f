#include "qt/windows/exclamation_icon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace rollumo {

namespace {

class ExclamationEngine final : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode /*mode*/, QIcon::State /*state*/) override
    {
        // A yellow triangle with a dark rim and a black mark, in fractions
        // of the square it fills.
        const QRectF r = rect;
        const auto at = [&r](qreal x, qreal y) { return QPointF(r.left() + x * r.width(), r.top() + y * r.height()); };
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Half the pen lies outside the path: 1/32 of the width, about 0.031, which fits the
        // margin of 0.04 at the sides.
        const qreal rim = r.width() / 16;
        QPainterPath triangle;
        triangle.moveTo(at(0.5, 0.06));
        triangle.lineTo(at(0.96, 0.9));
        triangle.lineTo(at(0.04, 0.9));
        triangle.closeSubpath();
        painter->setPen(QPen(QColor(0x40, 0x30, 0x00), rim, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(QColor(0xFF, 0xD0, 0x20));
        painter->drawPath(triangle);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Qt::black);
        const qreal bar = r.width() * 0.1;
        // Both corners start on the middle line and move half a bar outwards; the radius of half a
        // bar rounds the ends fully.
        painter->drawRoundedRect(QRectF(at(0.5, 0.32) - QPointF(bar / 2, 0), at(0.5, 0.66) + QPointF(bar / 2, 0)),
                                 bar / 2, bar / 2);
        // In a square the dot reaches from 0.71 to 0.83, clear of the bar's end at 0.66.
        painter->drawEllipse(at(0.5, 0.77), bar * 0.6, bar * 0.6);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pm(size);
        // A new pixmap's contents are undefined until filled.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, pm.rect(), mode, state);
        return pm;
    }

    // Asked for a scaled pixmap, it draws one at the full device size. Up
    // to Qt 6.7 QIcon asks with that size already; from 6.8 on with the
    // logical size and the scale.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QPixmap pm = pixmap((QSizeF(size) * scale).toSize(), mode, state);
        pm.setDevicePixelRatio(scale);
        return pm;
#else
        Q_UNUSED(scale);
        return pixmap(size, mode, state);
#endif
    }

    QIconEngine* clone() const override { return new ExclamationEngine; }
    bool isNull() override { return false; }
};

} // namespace

// The icon takes ownership of the engine.
QIcon exclamationIcon() { return QIcon(new ExclamationEngine); }

} // namespace rollumo
