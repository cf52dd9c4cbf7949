#pragma once

#include "platform/text/Font.h"
#include "platform/text/FontManager.h"

#include <QObject>
#include <QPointer>

class QFont;
class QFontDialog;

// The application's shared font panel: Qt's font dialog, not modal, one for every window. It
// shows the shared font manager's selected font; a font chosen in it becomes the manager's
// pending change (only the family, the size or the face that changed, when only one did) and
// goes out as changeFont: along the responder chain; its underline box goes out as
// changeAttributes:. Its strikeout box stands for no attribute of the text and changes nothing.
class FontPanel : public QObject {
    Q_OBJECT

public:
    static FontPanel& shared();
    // Whether the shared panel was made (without making it).
    static bool exists();
    ~FontPanel() override;

    QFontDialog* dialog() const;
    // Shows the panel in front with the selected font.
    void orderFront();
    bool isVisible() const;

    // The change that turns `before` into `after`, as the panel asks for it.
    static FontChange ChangeBetween(const Font& before, const Font& after);
    static Font FromQFont(const QFont& font);
    // The font as the panel shows it: the drawn family at the text's own point size (the
    // drawing's QFont is scaled to the screen; the panel's sizes are the text's points).
    static QFont ToQFont(const Font& font);

private:
    FontPanel();
    // The selected font shown without sending anything.
    void showSelectedFont();
    void fontChosen(const QFont& font);

    QPointer<QFontDialog> m_dialog;
    // What the dialog showed before the user's choice.
    Font m_shown;
    bool m_shownUnderline = false;
    // While a change goes out, the selection it changes is not shown back into the dialog.
    bool m_sending = false;
};
