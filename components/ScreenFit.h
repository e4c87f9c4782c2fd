#pragma once

#include <QObject>

class QWidget;

// Keeps every window within the available area of its screen when it is shown: a window
// larger than the area (on a scaled screen, say) is made as small as its controls allow,
// never larger than the area, and placed on it, so that its title bar and every button can
// be reached. Installed on the application, it fits each window after the window has set
// its own size.
class ScreenFit : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    static void fit(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
