/*
 * Wraps Fusion and answers a few drawing, metric, hint and icon queries itself, passing the rest
 * to the base style. The overrides keep no state, so each answer depends on its arguments alone.
 */
#include "qt/windows/game_style.h"

#include "qt/windows/exclamation_icon.h"
#include "qt/windows/focus_ring.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

namespace rollumo {

// The proxy takes ownership of the Fusion style it is given.
GameStyle::GameStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void GameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const
{
    if (element == PE_FrameFocusRect) {
        // Under the ring lies the control's own background: the window
        // colour behind an option button's caption, the face of a button.
        const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(option);
        // The cast gives null for an option of another type. The colour is then invalid, as it may
        // be in a focus option too, and comes from the widget's background role, or from the
        // option's palette when there is no widget.
        QColor under = focus ? focus->backgroundColor : QColor();
        if (!under.isValid())
            under = widget ? widget->palette().color(widget->backgroundRole())
                           : option->palette.color(QPalette::Window);
        // The painter is the caller's: save and restore keep the changed hint from reaching what
        // is drawn next.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        paintFocusRing(*painter, option->rect, under);
        painter->restore();
        return;
    }
    if (element == PE_IndicatorRadioButton && (option->state & State_HasFocus)) {
        // The ring round the caption shows the focus; the circle stays as
        // it is.
        QStyleOption plain(*option);
        // The option is const, so the focus bit is cleared in a copy; checked, enabled and the
        // other states stay.
        plain.state &= ~State_HasFocus;
        QProxyStyle::drawPrimitive(element, &plain, painter, widget);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

int GameStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    if (metric == PM_MessageBoxIconSize) return 32;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int GameStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const
{
    // Zero means no for this hint.
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QIcon GameStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const
{
    if (standardIcon == SP_MessageBoxWarning) return exclamationIcon();
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

} // namespace rollumo
