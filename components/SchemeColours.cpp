/*
 * Turns a colour scheme's six colour texts into QColors once, at construction, and applies each
 * colour to the palette roles one kind of widget uses. A text that does not parse throws AppError
 * from the constructor, so no object is built with only part of its colours. Each public method
 * names its roles and passes them to paint, which writes the changed palette back to every widget
 * given.
 */
#include "components/SchemeColours.h"

#include "components/Controls.h"
#include "platform/AppError.h"
#include "store/ColourText.h"
#include "store/Settings.h"

#include <QApplication>
#include <QWidget>

namespace {

QColor colourOf(const QString& text)
{
    const std::optional<quint32> value = ColourText::fromText(text);
    if (!value)
        throw AppError(QStringLiteral("'%1' no es un valor de color válido").arg(text));
    // The colour is worked out against the application's current palette.
    return ColourText::toQColor(*value, QApplication::palette());
}

void paint(std::initializer_list<QWidget*> widgets, const QColor& colour,
    std::initializer_list<QPalette::ColorRole> roles, bool fill)
{
    // An invalid colour leaves the widgets with the palette they have.
    if (!colour.isValid())
        return;
    for (QWidget* widget : widgets) {
        QPalette palette = widget->palette();
        for (const QPalette::ColorRole role : roles) {
            const bool text
                = role == QPalette::WindowText || role == QPalette::ButtonText || role == QPalette::Text;
            // Text roles go through setEnabledTextColour; every other role is set with setColor,
            // for every colour group.
            if (text)
                setEnabledTextColour(palette, role, colour);
            else
                palette.setColor(role, colour);
        }
        // The widget's palette is copied, changed and set back, so the roles not named keep the
        // widget's own values.
        widget->setPalette(palette);
        // Window and Base only show as a fill when autoFillBackground is on; only background asks
        // for it.
        if (fill)
            widget->setAutoFillBackground(true);
    }
}

} // namespace

SchemeColours::SchemeColours(const ColourScheme& scheme)
    : m_background(colourOf(scheme.ColorFondo))
    , m_title(colourOf(scheme.ColorTitulo))
    , m_button(colourOf(scheme.ColorBoton))
    , m_message(colourOf(scheme.ColorMensaje))
    , m_hint(colourOf(scheme.ColorSugerencia))
    , m_edit(colourOf(scheme.ColorEdicion))
{ }

void SchemeColours::background(std::initializer_list<QWidget*> widgets) const
{
    paint(widgets, m_background, {QPalette::Window, QPalette::Base}, true);
}

void SchemeColours::title(std::initializer_list<QWidget*> widgets) const
{
    paint(widgets, m_title, {QPalette::WindowText}, false);
}

void SchemeColours::button(std::initializer_list<QWidget*> widgets) const
{
    paint(widgets, m_button, {QPalette::ButtonText, QPalette::WindowText, QPalette::Text}, false);
}

void SchemeColours::message(std::initializer_list<QWidget*> widgets) const
{
    paint(widgets, m_message, {QPalette::WindowText, QPalette::Text}, false);
}

void SchemeColours::hint(std::initializer_list<QWidget*> widgets) const
{
    paint(widgets, m_hint, {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}, false);
}

void SchemeColours::edit(std::initializer_list<QWidget*> widgets) const
{
    // Only the field's fill changes; its text keeps its colour.
    paint(widgets, m_edit, {QPalette::Base}, false);
}
