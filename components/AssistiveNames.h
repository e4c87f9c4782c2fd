#pragma once

#include <QObject>

class QWidget;

// Names for screen readers (Orca, Narrator): every control of a window that shows no words
// of its own (an edit box, a list, a drop-down list, a button of a symbol) is named by the
// label that is its buddy, else the caption to its left, else its hint; every control is
// described by its hint. Installed on the application, it names
// each window's controls when the window is first shown.
class AssistiveNames : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    static void name(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
