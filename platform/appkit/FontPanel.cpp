/*
 * Keeps one modeless Qt font dialog in step with the shared font manager, in both directions. A
 * new selection reaches the dialog through the manager's observer and showSelectedFont(), which
 * also records what is now shown. A choice in the dialog reaches fontChosen(), which compares it
 * with that record, stores the difference in the manager as a pending change and dispatches an
 * action. The pending change exists only while its action is being sent.
 */
#include "platform/appkit/FontPanel.h"

#include "platform/appkit/ActionDispatcher.h"
#include "platform/appkit/AppKitServices.h"

#include <QCoreApplication>
#include <QFontDialog>
#include <QSignalBlocker>

namespace {

QPointer<FontPanel>& SharedPanel()
{
    static QPointer<FontPanel> panel;
    return panel;
}

} // namespace

FontPanel& FontPanel::shared()
{
    QPointer<FontPanel>& panel = SharedPanel();
    // The QPointer turns null when the panel is destroyed, so a later call makes a new one instead
    // of returning a dangling reference.
    if (!panel)
        panel = new FontPanel();
    return *panel;
}

bool FontPanel::exists()
{
    return !SharedPanel().isNull();
}

// Kept, like its window, for the life of the program: taking a window down after the
// application object has gone would fail.
FontPanel::FontPanel()
{
    m_dialog = new QFontDialog();
    m_dialog->setObjectName(QStringLiteral("sharedFontPanel"));
    m_dialog->setWindowTitle(QCoreApplication::translate("FontPanel", "Fonts"));
    m_dialog->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    m_dialog->setModal(false);
    connect(m_dialog, &QFontDialog::currentFontChanged, this, &FontPanel::fontChosen);
    // The lambda captures this, which is why the destructor has to replace the observer with an
    // empty one. A hidden panel skips the update, because orderFront() reads the selection afresh.
    FontManager::SetSelectedFontObserver([this] {
        if (!m_sending && isVisible())
            showSelectedFont();
    });
}

FontPanel::~FontPanel()
{
    FontManager::SetSelectedFontObserver({});
    delete m_dialog;
}

QFontDialog* FontPanel::dialog() const
{
    return m_dialog;
}

void FontPanel::orderFront()
{
    showSelectedFont();
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

bool FontPanel::isVisible() const
{
    return m_dialog && m_dialog->isVisible();
}

void FontPanel::showSelectedFont()
{
    Font selected = FontManager::Shared().SelectedFont();
    if (selected.IsNull())
        selected = Font::SystemFont(12);
    QFont shown = ToQFont(selected);
    // The manager's font says nothing about underlining, so the dialog's own setting is carried
    // over; otherwise each new selection would clear the box.
    shown.setUnderline(m_dialog->currentFont().underline());
    {
        // Without the blocker, setting the font would emit currentFontChanged and fontChosen()
        // would send the selection back as if the user had picked it.
        const QSignalBlocker quiet(m_dialog);
        m_dialog->setCurrentFont(shown);
    }
    // Read back from the dialog rather than taken from the selection, so that a substituted family
    // or size is not mistaken for a user's change at the next comparison.
    m_shown = FromQFont(m_dialog->currentFont());
    m_shownUnderline = m_dialog->currentFont().underline();
}

Font FontPanel::FromQFont(const QFont& font)
{
    // A QFont sized in pixels reports a point size of -1; its pixel size is then used as the
    // number.
    const double size = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
    return Font(font.family(), size, font.bold(), font.italic());
}

QFont FontPanel::ToQFont(const Font& font)
{
    QFont shown(font.DrawnFamily());
    shown.setPointSizeF(font.PointSize() > 0 ? font.PointSize() : 12);
    shown.setBold(font.IsBold());
    shown.setItalic(font.IsItalic());
    return shown;
}

FontChange FontPanel::ChangeBetween(const Font& before, const Font& after)
{
    FontChange change;
    const bool family = before.Family() != after.Family();
    const bool traits = before.Traits() != after.Traits();
    const bool size = before.PointSize() != after.PointSize();
    if (before.IsNull()) {
        change.kind = FontChange::Kind::Font;
        change.font = after;
    } else if (size && !family && !traits) {
        change.kind = FontChange::Kind::Size;
        change.size = after.PointSize();
    } else if (family && !traits && !size) {
        change.kind = FontChange::Kind::Family;
        change.family = after.Family();
    } else if ((family || traits) && !size) {
        // Family and traits together still make a face change: going from Helvetica 12 to Times
        // Bold 12 sends the face name of Times Bold, carried in the family field. Adding a size
        // change would send the whole font.
        change.kind = FontChange::Kind::Face;
        change.family = after.FaceName();
    } else if (family || traits || size) {
        change.kind = FontChange::Kind::Font;
        change.font = after;
    }
    return change;
}

void FontPanel::fontChosen(const QFont& font)
{
    const Font chosen = FromQFont(font);
    const FontChange change = ChangeBetween(m_shown, chosen);
    const bool underline = font.underline();
    const bool underlineChanged = underline != m_shownUnderline;
    // The record moves on before anything is sent, so the next choice is compared with this one.
    m_shown = chosen;
    m_shownUnderline = underline;
    ActionDispatcher& dispatcher = AppKitServices::actionDispatcher();
    // The receivers of an action may destroy the panel, so members are touched after a send only
    // while this pointer is still set.
    QPointer<FontPanel> self(this);
    m_sending = true;
    if (change.kind != FontChange::Kind::None) {
        FontManager::Shared().SetPendingChange(change);
        dispatcher.sendAction(
            QStringLiteral("changeFont:"), nullptr, ActionSender::fromObject(this));
        FontManager::Shared().SetPendingChange({});
    }
    if (underlineChanged && self) {
        AttributesChange attributes;
        attributes.kind = AttributesChange::Kind::Underline;
        attributes.underlineStyle = underline ? 1 : 0;
        FontManager::Shared().SetPendingAttributesChange(attributes);
        dispatcher.sendAction(
            QStringLiteral("changeAttributes:"), nullptr, ActionSender::fromObject(this));
        FontManager::Shared().SetPendingAttributesChange({});
    }
    if (self)
        m_sending = false;
}
