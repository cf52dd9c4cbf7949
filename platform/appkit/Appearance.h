#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QStringList>

class QWidget;

// The themes the user can choose: follow the system, light or dark.
enum class Theme : quint8 { System = 0, Light = 1, Dark = 2 };

// System colours the controls use beside the named ones.
enum class SystemColor {
    Label,
    DisabledControlText,
    ControlAccent,
    SelectedContentBackground,
    Grid,
};

// The application's appearance: a theme applied as the application palette, whether an
// appearance is dark, the accent colour, and the program's named colours with their light and
// dark values. "Follow the system" gives back the palette the application started with; its
// lightness tells whether the system is dark (Qt 6.4 has no colour-scheme query).
class Appearance : public QObject {
    Q_OBJECT

public:
    explicit Appearance(QObject* parent = nullptr);

    void applyTheme(Theme theme);
    Theme theme() const { return m_theme; }

    bool isDark() const;
    static bool isDark(const QPalette& palette);
    // The widget's effective appearance (its palette).
    static bool isDark(const QWidget* widget);

    QColor accentColor() const;
    QColor systemColor(SystemColor color, const QWidget* widget = nullptr) const;

    // A named colour for the application's appearance, for a widget's, or for light or dark;
    // an invalid colour for a name the table does not have.
    QColor namedColor(const QString& name) const;
    QColor namedColor(const QString& name, const QWidget* widget) const;
    static QColor namedColor(const QString& name, bool dark);
    static QStringList namedColorNames();

    QPalette systemPalette() const { return m_systemPalette; }
    QPalette lightPalette() const;
    QPalette darkPalette() const;

signals:
    // After every theme change that altered the application palette.
    void appearanceChanged();

private:
    QPalette m_systemPalette;
    Theme m_theme = Theme::System;
};
