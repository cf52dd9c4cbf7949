#pragma once

// The program's shared followers of the mouse (the crosshair, the cursor prompt, the image
// cursor, the snapping guides) live for the process and hold on to the scroll view they last
// followed; a test puts them back idle and detached, before its views go, so that none keeps
// a view of its own inside a widget about to be deleted or carries its state into the next.

#include "app/tools/framework/QLCrossHair.h"
#include "app/tools/framework/QLCursorPrompt.h"
#include "app/tools/framework/QLImageCursor.h"
#include "app/tools/framework/QLSmartSnapGuidesManager.h"

#include <QImage>
#include <QString>

inline void ResetSharedFollowers()
{
    QLCrossHair& cross = QLCrossHair::sharedCrossHair();
    cross.deactivate();
    cross.setCrossCursor(false);
    cross.setScrollView(nullptr);

    QLCursorPrompt& prompt = QLCursorPrompt::sharedCursorPrompt();
    prompt.deactivate();
    prompt.setScrollView(nullptr);
    prompt.setCursorType(PromptCursorType::none);
    prompt.setString(QString());

    QLImageCursor& image = QLImageCursor::shared();
    image.deactivate();
    image.setScrollView(nullptr);
    image.setImage(QImage());
    image.setImagePoint({});

    QLSmartSnapGuidesManager& guides = QLSmartSnapGuidesManager::sharedManager();
    guides.deActivate();
    guides.removeGuides();
    guides.setScrollView(nullptr);
}
