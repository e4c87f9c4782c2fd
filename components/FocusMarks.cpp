/*
 * Draws a dashed rectangle in the button-text colour inside a flat push button that has keyboard
 * focus, after the base style has drawn the button itself.
 */
#include "components/FocusMarks.h"

#include <QPainter>
#include <QStyleOptionButton>

void FocusMarks::drawControl(
    ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element != CE_PushButton || !button || !(button->features & QStyleOptionButton::Flat)
        || !(button->state & State_HasFocus))
        return;
    painter->save();
    painter->setPen(QPen(button->palette.color(QPalette::ButtonText), 1, Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    // With a one-pixel pen drawRect covers one pixel more than the rectangle's width, so -3 leaves
    // the right and bottom lines two pixels inside, as +2 does on the left and top.
    painter->drawRect(button->rect.adjusted(2, 2, -3, -3));
    painter->restore();
}
