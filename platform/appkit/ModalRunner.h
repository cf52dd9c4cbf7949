#pragma once

#include <QWidget>

#include <functional>

// Return codes of modal runs and sheets.
namespace ModalResponse {
inline constexpr int Cancel = 0;
inline constexpr int OK = 1;
inline constexpr int Stop = -1000;
inline constexpr int Abort = -1001;
inline constexpr int Continue = -1002;
} // namespace ModalResponse

// A running window hidden while this property is true has only stepped out of view (another
// window runs over it): its run goes on.
inline constexpr char kModalOrderedOutProperty[] = "modalRunOrderedOut";

// Runs windows application-modally and as sheets on a window, with return codes. The window's
// own controls end a run with stopModal() or endSheet(); a run whose window goes away without
// that ends with Abort. QtModalRunner runs nested event loops; ScriptedModalRunner answers at
// once as the test tells it and never blocks.
class ModalRunner {
public:
    using Completion = std::function<void(int response)>;

    virtual ~ModalRunner() = default;

    // Shows the window application-modally until stopModal(); hides it afterwards.
    virtual int runModal(QWidget* window) = 0;
    // Ends the innermost run with the code.
    virtual void stopModal(int response) = 0;
    virtual bool isRunningModal() const = 0;

    // Shows the sheet on the parent window; the completion runs once, when it ends.
    virtual void beginSheet(QWidget* sheet, QWidget* parent, Completion completion) = 0;
    virtual void endSheet(QWidget* sheet, int response) = 0;
    // The sheet attached to a window, or none.
    virtual QWidget* attachedSheet(const QWidget* parent) const = 0;
};
