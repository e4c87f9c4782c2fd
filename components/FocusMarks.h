#pragma once

#include <QProxyStyle>

// The window style with a mark around a flat button that has the focus, as other controls
// show theirs: a user of the keyboard sees where Tab has gone. The mark is drawn in the
// button's text colour, so it stands out on the background of every colour scheme.
class FocusMarks : public QProxyStyle
{
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
};
