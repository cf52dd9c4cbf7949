#pragma once

#include "app/view/DocumentWindowServices.h"
#include "ui/panels/QLPPanel.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class ViewController;

// Owns the floating palettes: makes each palette window from the controller registered under
// its identifier, places it beside the main document window the first time, remembers its
// frame, which palettes the user closed and whether palettes are used at all, and hands the
// palettes' controllers the main document window's context.
class QLPPalettesManager : public QObject,
                           public DocumentPalettesManager,
                           public QLPPanelActionsDelegate {
    Q_OBJECT

public:
    static constexpr double kSaveFrameDelay = 0.5;
    static inline const QString kPalettesDisplayKey = QStringLiteral("palettesDisplay");
    static inline const QString kClosedPalettesKey = QStringLiteral("Closed Palettes");
    static inline const QString kFrameKeyPrefix = QStringLiteral("QLPanel Frame ");
    static inline const QString kDidChangeNotification
        = QStringLiteral("PalettesDisplayDidChangeNotification");

    // Made on first use; installs itself as the window side's palettes manager.
    static QLPPalettesManager& shared();
    // For tests: drops the shared manager and its palettes.
    static void resetShared();

    QLPPalettesManager();
    ~QLPPalettesManager() override;

    bool palettesDisplay() const override;
    static bool isPalettesDisplayOff(bool display) { return !display; }
    void setPalettesDisplay(bool display) override;
    void resetPalettesDisplayToDefault() { setPalettesDisplay(false); }
    void setGlobalContext(QLPDocumentGlobalContextDataSource* context) override;
    QLPDocumentGlobalContextDataSource* globalContext() const override { return m_globalContext; }
    QLPDocumentGlobalContextDataSource* panelGlobalContext() const override
    {
        return m_globalContext;
    }
    void updatePalettesVisibility() override;
    void showPalettes() override;
    void showPalettes(const QStringList& identifiers) override;
    void hideAllPalettes() override;
    void closePalette(QLPPanel* palette);
    bool closePaletteWithIdentifier(const QString& identifier) override;
    // With a delay, closes the palettes after it unless cancelled; 0 or less closes them now.
    void dismissPalettesWithDelay(double seconds) override;
    QStringList visiblePaletteIdentifiers() const override;
    static QLPPanel* palette(const QString& identifier, const QList<QLPPanel*>& in);
    QStringList paletteIdentifiers(int side) const override;
    void updateClosedPalettes(const QString& identifier, bool isOpen) override;
    // The identifiers in "Closed Palettes", read as a set.
    static QSet<QString> closedPalettes();
    ViewController* instantiatePaletteViewController(const QString& identifier) const;
    bool validateMenuItem(UserInterfaceItem& item) override;

    QList<QLPPanel*> palettes() const;
    const QSet<QString>& hiddenPalettes() const { return m_hiddenPalettes; }

    void paletteNeedsEditColor();
    void paletteWillClose(QLPPanel* palette);
    void paletteDidChangeFrame(QLPPanel* palette);
    void savePaletteFrame(QLPPanel* palette);
    void applicationWillTerminate();

    static QString stringFromRect(const QRect& rect);
    static QRect rectFromString(const QString& text);

private:
    void closeAllPalettes();
    void bringToFront(QLPPanel* palette);
    // The main drawing's window, which the palettes stay above.
    QWidget* documentWindow() const;
    void keepAboveDocumentWindow(QLPPanel* palette);
    void showWithoutActivating(QLPPanel* palette);
    void observe(QLPPanel* palette);
    void stopObserving(QLPPanel* palette);
    void placeBesideDocumentWindow(const QList<QLPPanel*>& palettes, int side, QWidget* window);
    static void handContext(
        ViewController* controller, QLPDocumentGlobalContextDataSource* context);
    static QString identifierOf(const QLPPanel* palette);

    QLPDocumentGlobalContextDataSource* m_globalContext = nullptr;
    QList<QPointer<QLPPanel>> m_palettes;
    QSet<QString> m_hiddenPalettes;
};
