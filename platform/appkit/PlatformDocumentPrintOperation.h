#pragma once

// A print operation a document makes for itself; the print layer supplies the real one.
class PlatformDocumentPrintOperation {
public:
    virtual ~PlatformDocumentPrintOperation();

    bool showsPrintPanel() const { return showsPrintPanel_; }
    void setShowsPrintPanel(bool shows) { showsPrintPanel_ = shows; }

    // Prints; false when it failed or the user cancelled the panel.
    virtual bool run() = 0;

private:
    bool showsPrintPanel_ = true;
};
