/*
 * Declares the controller between the colour, line and end-mark widgets of a panel and the
 * QLPGeneralAttributeUtils object it owns. User edits enter through the action methods and through
 * the callbacks of the fill and opacity choosers. Attribute values come back through the overrides
 * of QLPGeneralAttributeUtilsDelegete, which has separate calls for the colour rows, opacities,
 * line settings and end marks. The document context is set from outside and is not owned, and the
 * current pen colour is offered to others through QLPenColorSettingsProvider.
 */
#pragma once

#include "app/view/QLPDocumentGlobalContextDataSource.h"
#include "app/view/QLPenColorSettingsProvider.h"
#include "engine/core/QLPCocoaNotificationObserver.h"
#include "platform/appkit/LayoutConstraint.h"
#include "platform/appkit/ViewController.h"
#include "ui/panels/QLPPanel.h"
#include "ui/panels/attributes/QLPFillModelView.h"
#include "ui/panels/attributes/QLPFillOptionsViewController.h"
#include "ui/panels/attributes/QLPGeneralAttributeUtils.h"
#include "ui/panels/attributes/QLPOpacityViewController.h"
#include "ui/panels/attributes/QLPPopover.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>

#include <memory>
#include <optional>

class QLPObjCNotificationObserver;
class QLPPopover;

class Formatter;

// The colours-and-lines section of the properties inspector: fill, parallel-line and pen
// wells with their opacities, line weight and style, and the two end marks with their ratios,
// for the active layer's selection or the document defaults.
class QLPPropertiesColorsLinesController : public ViewController,
                                           public QLPCocoaNotificationObserver,
                                           public QLPFillOptionsViewControllerDelegate,
                                           public QLPFillOptionsViewControllerDataSource,
                                           public QLPGeneralAttributeUtilsDelegete,
                                           public QLPGlobalContextDataSourceHolder,
                                           public QLPenColorSettingsProvider,
                                           public QLPOpacityViewControllerDelegate,
                                           public QLPPreparingToCloseController {
    Q_OBJECT

public:
    static constexpr double kCollapsedHeight = 14.0;
    // Being inline, this is one object shared by every source file that includes the header, so
    // the definition needs no source file of its own.
    static inline const QString kEditColorNotification = QStringLiteral("EditColorNotification");
    static const QStringList& lineWidthLabels();
    // The weight box's item i: an attributed text ending in its label after a space.
    static QVariant lineWidthItemValue(int index);
    // Turns an item into the text the weight box shows.
    static const Formatter& lineWeightFormatter();

    // ViewController has to stay first in the base list: moc expects the QObject-derived base
    // before the plain interfaces.
    explicit QLPPropertiesColorsLinesController(QObject* parent = nullptr);
    // Has to be defined where QLPObjCNotificationObserver is a complete type. The class is only
    // forward-declared here, and the unique_ptr in m_cocoaObserver cannot delete an incomplete
    // type, so an inline destructor in this header would not compile.
    ~QLPPropertiesColorsLinesController() override;

    // Outlets.
    QLPFillModelBorderView* fillView() const { return m_fillView; }
    // Like the other outlet getters, this turns a QPointer into a plain pointer. The result is
    // null before the widget is set and after it is destroyed, so test it on each use and do not
    // store it.
    QLineEdit* fillOpacityTextField() const { return m_fillOpacity; }
    QAbstractButton* fillOpacityButton() const { return m_fillOpacityButton; }
    QLPFillModelBorderView* parallelLineView() const { return m_parallelView; }
    QLineEdit* parallelLineOpacityTextField() const { return m_parallelOpacity; }
    QAbstractButton* parallelLineOpacityButton() const { return m_parallelOpacityButton; }
    QLPFillModelBorderView* penView() const { return m_penView; }
    QLineEdit* penOpacityTextField() const { return m_penOpacity; }
    QAbstractButton* penOpacityButton() const { return m_penOpacityButton; }
    QComboBox* lineWidthComboBox() const { return m_lineWidth; }
    QComboBox* lineStylePopUp() const { return m_lineStyle; }
    QComboBox* endMarkStartPopUp() const { return m_endMarkStart; }
    QLineEdit* endMarkStartRatioTextField() const { return m_startRatio; }
    QSpinBox* endMarkStartRatioStepper() const { return m_startStepper; }
    QComboBox* endMarkEndPopUp() const { return m_endMarkEnd; }
    QLineEdit* endMarkEndRatioTextField() const { return m_endRatio; }
    QSpinBox* endMarkEndRatioStepper() const { return m_endStepper; }
    LayoutConstraint* colorSectionFillHeightConstraint() const { return m_fillHeight; }
    LayoutConstraint* colorSectionParallelHeightConstraint() const { return m_parallelHeight; }
    LayoutConstraint* colorSectionPenHeightConstraint() const { return m_penHeight; }
    LayoutConstraint* strokeSectionHeightConstraint() const { return m_strokeHidden; }
    LayoutConstraint* endMarkSectionHeightConstraint() const { return m_endMarkHidden; }
    LayoutConstraint* expandColorSectionConstraint() const { return m_expandColor; }
    double expandColorSectionHeight() const { return m_expandColorHeight; }

    // The controller keeps ownership, so callers must not delete the result or hold it longer than
    // the controller lives.
    QLPGeneralAttributeUtils* attrManager() const { return m_attrManager.get(); }
    // Null when no fill chooser has been set or the last one has been destroyed; the same holds
    // for activeOpacityController().
    QLPFillOptionsViewController* activeFillOptionsController() const { return m_fillOptions; }
    QLPOpacityViewController* activeOpacityController() const { return m_opacity; }

    QLPDocumentGlobalContextDataSource* globalContextDataSource() const { return m_context; }
    // The pointer is held weakly: whoever passes a context has to keep it alive for as long as it
    // is set here.
    void setGlobalContextDataSource(QLPDocumentGlobalContextDataSource* context) override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void prepareToClose() override;

    // The segues: "Fill", "ParallelLine", "Pen" open the opacity popover, "FillColor",
    // "ParallelLineColor", "PenColor" the fill chooser, under the sender.
    void performSegue(const QString& identifier, QWidget* sender);

    // Actions.
    void lineWidthChanged();
    void comboBoxSelectionDidChange(int index);
    void lineStyleChanged();
    void endCap1Changed();
    void endCap2Changed();
    // Takes the stepper as an argument, so one handler can serve both the start and the end ratio.
    void ratioChanged(QSpinBox* stepper);
    void toggleContentHeight(QAbstractButton* sender);
    void controlTextDidChange(QLineEdit* field);
    void controlTextDidEndEditing(QLineEdit* field);

    // QLPGeneralAttributeUtilsDelegete
    void updateFill() override;
    void updateFillOpacity(float opacity) override;
    // Like the fill and pen updates this call carries no value, so the new content of the row has
    // to be looked up; the opacity updates bring theirs as an argument.
    void updateParallelLine() override;
    void updateParallelLineOpacity(float opacity) override;
    void updatePen() override;
    void updatePenOpacity(float opacity) override;
    // The argument is a whole-number index, in the manner of lineWidthItemValue(), and not a
    // weight such as weightText() formats.
    void updateLineWidth(int index) override;
    void updateLineStyle(int index) override;
    void updateEndCap1(int kind) override;
    void updateEndCap2(int kind) override;
    void updateEndCap1Ratio(float ratio) override;
    void updateEndCap2Ratio(float ratio) override;
    void updateAvailability(const QLPGeneralAttributeAvailability& availability) override;
    void patternsDidChange() override;

    // Fill chooser
    int numberOfColors() override;
    QColor colorAtIndex(int index) override;
    int numberOfPatterns() override;
    QLPPixelPattern patternAtIndex(int index) override;
    int numberOfGradients() override;
    QLPGradient gradientAtIndex(int index) override;
    // The index alone is ambiguous, because colours, patterns and gradients are counted
    // separately; the option tells which kind of item was chosen.
    void fillOptionsControllerDidChooseItem(
        QLPFillOptionsViewController* controller, int index, FillOption option) override;
    void fillOptionsControllerEditAction(QLPFillOptionsViewController* controller) override;

    // Fill, parallel line and pen share this one callback, and neither argument names the
    // attribute. Which of the three is being edited has to be known from elsewhere.
    void opacityViewControllerDidChange(QLPOpacityViewController* controller, double value) override;

    int64_t penColorIndex() const override { return m_penColorIndex; }
    // An empty optional means that there is no pen colour to offer, which is distinct from holding
    // some QColor.
    std::optional<QColor> penColor() const override { return m_penColor; }

    void processNotification(
        const QString& name, void* fromObject, const QVariantMap* userInfo) override;

    // "%.*f" with 0, 1 or 2 decimals, as few as show the weight.
    static QString weightText(float weight);

protected:
    // Redraws the line-style samples in the list's colour when its palette changes.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void subscribe();
    void rebuildLineStyleImages();
    void updateRow(QLPFillModelBorderView* row, const QString& title);
    void refreshFillOptionsSelection();
    void applyAvailability(const QLPGeneralAttributeAvailability& a);
    // A section hidden or folded away takes no room: its content is not squashed into it.
    void updateSectionsShown();
    CDocument* engineDocument() const;
    // Returns a reference although m_cocoaObserver starts out null, so the observer has to exist
    // by the time this returns.
    QLPObjCNotificationObserver& cocoaObserver();

    // A QPointer does not own its widget and becomes null when the widget is deleted, so code that
    // runs while the view is being torn down can still test these members.
    QPointer<QLPFillModelBorderView> m_fillView, m_parallelView, m_penView;
    QPointer<QLineEdit> m_fillOpacity, m_parallelOpacity, m_penOpacity;
    QPointer<QAbstractButton> m_fillOpacityButton, m_parallelOpacityButton, m_penOpacityButton;
    QPointer<QComboBox> m_lineWidth, m_lineStyle, m_endMarkStart, m_endMarkEnd;
    QPointer<QLineEdit> m_startRatio, m_endRatio;
    QPointer<QSpinBox> m_startStepper, m_endStepper;
    // The last two, between neighbouring rows, have no getter, unlike the three heights.
    QPointer<LayoutConstraint> m_fillHeight, m_parallelHeight, m_penHeight, m_fillToParallel,
        m_parallelToPen;
    // The first two are handed out as strokeSectionHeightConstraint() and
    // endMarkSectionHeightConstraint(); the last two have no getter.
    QPointer<LayoutConstraint> m_strokeHidden, m_endMarkHidden, m_expandColor, m_expandStroke,
        m_expandEndMark;
    // By tag: colours, stroke, end marks.
    QPointer<QAbstractButton> m_sectionToggles[3];
    // Uses the same order as m_sectionToggles: entry 1 is the content of the stroke section. A
    // change of order has to be made in both arrays.
    QPointer<QWidget> m_sectionContents[3];

    QLPDocumentGlobalContextDataSource* m_context = nullptr; // weak
    std::unique_ptr<QLPGeneralAttributeUtils> m_attrManager;
    QPointer<QLPFillOptionsViewController> m_fillOptions;
    QPointer<QLPOpacityViewController> m_opacity;
    QPointer<QLPPopover> m_popover;
    // Starts at -1, with m_penColor empty, until a pen colour is set.
    int64_t m_penColorIndex = -1;
    std::optional<QColor> m_penColor;
    // Members are destroyed in reverse order of declaration, so the observer goes before the
    // attribute manager unless the destructor releases them otherwise.
    std::unique_ptr<QLPObjCNotificationObserver> m_cocoaObserver;
    // Starting value, returned by expandColorSectionHeight() until another is stored.
    double m_expandColorHeight = 128.0;
};

// A free function, so it can be called without a controller at hand.
void RegisterColorsLinesPanel();
