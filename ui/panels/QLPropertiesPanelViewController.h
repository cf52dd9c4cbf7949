#pragma once

#include "app/view/QLPPropertiesDataSource.h"
#include "platform/appkit/LayoutConstraint.h"
#include "platform/appkit/ViewController.h"
#include "ui/panels/QLPPanel.h"

#include <QPointer>
#include <QString>

class QLResizePanelContainerViewController;

// The properties palette: sections stacked one above the other (position and size, alignment,
// text options, parallel lines, border position), each hidden until its controller reports
// that it has something to show. Sections other than position and size are made from the
// controller registry under their segue identifiers, only when registered.
class QLPropertiesPanelViewController : public ViewController,
                                        public QLPPropertiesDataSource,
                                        public QLPPreparingToCloseController {
    Q_OBJECT

public:
    static inline const QString kAlignmentSegue = QStringLiteral("QLAlignmentPanelSegueIdentifier");
    static inline const QString kTextOptionsSegue = QStringLiteral("QLTextPanelSegueIdentifier");
    static inline const QString kParallelLinesSegue
        = QStringLiteral("QLParallelLinesPanelSegueIdentifier");
    static inline const QString kBorderPositionSegue
        = QStringLiteral("QLBorderPositionPanelSegueIdentifier");
    static inline const QString kColorsLinesSegue
        = QStringLiteral("QLColorsLinesPanelSegueIdentifier");

    explicit QLPropertiesPanelViewController(QObject* parent = nullptr);

    // No for the name, object-info, dimensions and pen-style sections, which are never shown,
    // and for a section nothing is registered under.
    bool shouldPerformSegueWithIdentifier(const QString& identifier) const;

    void controllerHasActiveOptionsWithController(ViewController* controller, bool value) override;
    // Sends prepareToClose to every descendant controller that takes it, depth first.
    void prepareToClose() override;

    QLResizePanelContainerViewController* resizePanelContainer() const { return m_resize; }

    LayoutConstraint* alignmentHeightConstraint() const { return m_alignment.height; }
    LayoutConstraint* alignmentSeparatorHeightConstraint() const { return m_alignment.separator; }
    LayoutConstraint* textOptionsHeightConstraint() const { return m_textOptions.height; }
    LayoutConstraint* textOptionsSeparatorHeightConstraint() const
    {
        return m_textOptions.separator;
    }
    LayoutConstraint* parallelLinesHeightConstraint() const { return m_parallelLines.height; }
    LayoutConstraint* parallelLinesSeparatorHeightConstraint() const
    {
        return m_parallelLines.separator;
    }
    LayoutConstraint* borderPositionHeightConstraint() const { return m_borderPosition.height; }
    LayoutConstraint* borderPositionSeparatorHeightConstraint() const
    {
        return m_borderPosition.separator;
    }
    LayoutConstraint* resizePanelHeightConstraint() const { return m_resizeSection.height; }
    LayoutConstraint* resizePanelSeparatorHeightConstraint() const
    {
        return m_resizeSection.separator;
    }

private:
    struct Section {
        // Holds the section at zero height while active.
        QPointer<LayoutConstraint> height;
        // The one-point line under the section; its first item is the line.
        QPointer<LayoutConstraint> separator;
    };

    Section addSection(const QString& name, ViewController* controller);
    ViewController* makeSection(const QString& identifier);
    void prepareForSegue(ViewController* destination);
    static void setSectionActive(const Section& section, bool value, bool zeroConstant);
    static void prepareToClose(ViewController* controller);

    QLResizePanelContainerViewController* m_resize = nullptr;
    Section m_resizeSection;
    Section m_alignment;
    Section m_textOptions;
    Section m_parallelLines;
    Section m_borderPosition;
    // Always shown.
    Section m_colorsLines;
};

// Registers the properties palette under "Properties".
void RegisterPropertiesPanel();
