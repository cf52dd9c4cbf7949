#pragma once

#include "ui/panels/attributes/QLPPixelPattern.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QLPatternEditor;
class QWidget;

// Told by the pattern editor when the user asks to apply the pattern to the selected shapes
// (the editor then ends its run with 1).
class QLPatternEditorDelegate {
public:
    virtual ~QLPatternEditorDelegate() = default;
    virtual void patternViewControllerApplyToSelected(QLPatternEditor* editor) = 0;
};

// The modal pattern editor as its opener sees it. It edits copies and never touches the
// document; the opener reads getEditedPattern() after a run that ended with 1. Made through
// the ControllerRegistry under kIdentifier (the opener's layer cannot name the class).
class QLPatternEditor : public QObject {
public:
    static inline const QString kIdentifier = QStringLiteral("QLEditPatternWindowController");

    // The pattern to edit and the document's pixel patterns (offered by Overlay); before the
    // window is first asked for.
    virtual void setupWith(const QLPPixelPattern& pattern, const std::vector<QLPPixelPattern>& pats) = 0;
    virtual void setCanApplyToSelected(bool can) = 0;
    virtual void setDelegate(QLPatternEditorDelegate* delegate) = 0;
    virtual QWidget* window() = 0;
    // Runs the window application-modally: 1 after OK or Apply to Selected, 0 after Cancel or
    // closing the window.
    virtual int runModal() = 0;
    virtual std::unique_ptr<QLPPixelPattern> getEditedPattern() const = 0;
};
