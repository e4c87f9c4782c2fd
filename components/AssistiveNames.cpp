/*
 * Gives the controls of a window names and descriptions that a screen reader speaks. name walks
 * every widget below the window. It copies the tooltip into an empty description, then names a
 * wordless control that has no name yet, trying the buddy label first, then the caption to its
 * left, then the tooltip. eventFilter runs it once per window, when the window is first shown.
 */
#include "components/AssistiveNames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>

namespace {

// A button showing only "+" or "…" has no letter or digit, so it counts as showing no words.
bool hasWords(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); });
}

// The text of the label that stands for the control, where a label names it as its buddy.
QString buddyText(const QWidget& window, const QWidget* control)
{
    // The first label anywhere in the window whose buddy is the control wins; '&' marks a mnemonic
    // and is not spoken.
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->buddy() == control)
            return QString(label->text()).remove(u'&');
    }
    return {};
}

// The text of the label to the left of the control in its row of a grid, as a caption stands.
QString captionText(const QWidget* control)
{
    const QWidget* parent = control->parentWidget();
    // Only a control placed directly in its parent's grid layout has a caption; any other gets -1
    // and nothing.
    const auto* grid = parent ? qobject_cast<const QGridLayout*>(parent->layout()) : nullptr;
    const int at = grid ? grid->indexOf(control) : -1;
    if (at < 0)
        return {};
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(at, &row, &column, &rows, &columns);
    // Cells are tried leftward from the nearest one: a control in column 2 with an empty column 1
    // takes the label in column 0.
    for (int left = column - 1; left >= 0; --left) {
        const QLayoutItem* item = grid->itemAtPosition(row, left);
        if (const auto* label = item ? qobject_cast<const QLabel*>(item->widget()) : nullptr)
            return QString(label->text()).remove(u'&');
    }
    return {};
}

bool showsNoWords(const QWidget* control)
{
    // Buttons are judged by their text; the other kinds listed always count as wordless, whatever
    // they hold.
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return !hasWords(button->text());
    return qobject_cast<const QLineEdit*>(control) || qobject_cast<const QComboBox*>(control)
        || qobject_cast<const QAbstractItemView*>(control) || qobject_cast<const QPlainTextEdit*>(control)
        || qobject_cast<const QTextEdit*>(control);
}

} // namespace

void AssistiveNames::name(QWidget& window)
{
    for (QWidget* control : window.findChildren<QWidget*>()) {
        const QString hint = control->toolTip();
        // Every control gets its tooltip as its description, named or not, but only where no
        // description is set.
        if (control->accessibleDescription().isEmpty() && !hint.isEmpty())
            control->setAccessibleDescription(hint);
        // A name already given is kept.
        if (!control->accessibleName().isEmpty() || !showsNoWords(control))
            continue;
        QString name = buddyText(window, control);
        if (name.isEmpty())
            name = captionText(control);
        if (name.isEmpty())
            name = hint;
        if (!name.isEmpty())
            control->setAccessibleName(name);
    }
}

bool AssistiveNames::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // The property is set before naming, so a window that is hidden and shown again is not
        // named twice; controls added after the first showing are not named.
        if (widget->isWindow() && !widget->property("assistiveNames").toBool()) {
            widget->setProperty("assistiveNames", true);
            name(*widget);
        }
    }
    // The event is never consumed, so the window still shows.
    return QObject::eventFilter(watched, event);
}
