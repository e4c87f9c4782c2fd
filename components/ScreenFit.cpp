#include "components/ScreenFit.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

// What a window manager adds around a window, where the window's frame is not known yet.
constexpr QMargins UsualFrame(8, 32, 8, 8);

int placed(int at, int length, int areaStart, int areaLength)
{
    return length >= areaLength ? areaStart : std::clamp(at, areaStart, areaStart + areaLength - length);
}

} // namespace

void ScreenFit::fit(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    const QMargins frame = outer == inner ? UsualFrame
                                          : QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                              outer.right() - inner.right(), outer.bottom() - inner.bottom());
    const QRect available = screen->availableGeometry();
    const QSize room = available.marginsRemoved(frame).size();
    QSize size = window.size();
    const bool fits = size.width() <= room.width() && size.height() <= room.height();
    // A window that fits and stands on the screen stays where it was put.
    if (fits
        && available.contains(
            QRect(inner.topLeft() - QPoint(frame.left(), frame.top()), size.grownBy(frame))))
        return;
    if (!fits) {
        const QSize least = window.minimumSizeHint().expandedTo(QSize(1, 1));
        size = size.boundedTo(room).expandedTo(least);
        if (window.minimumSize() == window.maximumSize()) {
            window.setFixedSize(size);
        } else {
            window.setMinimumSize(window.minimumSize().boundedTo(size));
            window.resize(size);
        }
    }
    // Placed by its inside, which every window system takes as asked; the frame goes around it.
    const QSize whole = size.grownBy(frame);
    const QPoint corner(placed(outer.x(), whole.width(), available.left(), available.width()),
        placed(outer.y(), whole.height(), available.top(), available.height()));
    window.setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), size));
}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        const Qt::WindowType type = widget->windowType();
        if (widget->isWindow() && (type == Qt::Window || type == Qt::Dialog)) {
            // After the window's own showEvent, which may set its size.
            QTimer::singleShot(0, widget, [window = QPointer<QWidget>(widget)] {
                if (window)
                    fit(*window);
            });
        }
    }
    return QObject::eventFilter(watched, event);
}
