#pragma once

#include "platform/appkit/ViewController.h"

#include <memory>

// The side panels a document window asks the controller registry for; none when the panel
// layer has not registered them.
inline constexpr const char kLeftPanelControllerIdentifier[] = "Left Panel Controller";
inline constexpr const char kRightPanelControllerIdentifier[] = "Right Panel Controller";
inline constexpr const char kDocumentWindowControllerIdentifier[] = "Document Window Controller";

std::unique_ptr<ViewController> makeLeftPanelViewController();
std::unique_ptr<ViewController> makeRightPanelViewController();
