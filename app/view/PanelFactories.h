#pragma once

#include "platform/appkit/ViewController.h"

#include <memory>
#include <optional>

// The side panels a document window asks the controller registry for; none when the panel
// layer has not registered them.
inline constexpr const char kLeftPanelControllerIdentifier[] = "Left Panel Controller";
inline constexpr const char kRightPanelControllerIdentifier[] = "Right Panel Controller";
inline constexpr const char kDocumentWindowControllerIdentifier[] = "Document Window Controller";

std::unique_ptr<ViewController> makeLeftPanelViewController();
std::unique_ptr<ViewController> makeRightPanelViewController();

class UserInterfaceItem;

// What a document window asks of its side panels; a panel controller adopts it to take part.
class QLSidePanel {
public:
    virtual ~QLSidePanel();
    // Left panel: its sections' expanded state kept in and restored from the user defaults.
    virtual void restoreExpandedSections() { }
    virtual void saveExpandedSections() { }
    virtual void expandAllSections() { }
    virtual void setSectionExpanded(const QString& identifier, bool expanded)
    {
        (void)identifier;
        (void)expanded;
    }
    // None leaves the item as the window validates it.
    virtual std::optional<bool> validatePanelMenuItem(UserInterfaceItem& item)
    {
        (void)item;
        return std::nullopt;
    }
    // Right panel: its tabs.
    virtual void selectFirstTab() { }
    virtual QString selectedTabIdentifier() const { return QString(); }
};
