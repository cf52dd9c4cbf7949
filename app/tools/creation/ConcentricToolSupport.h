#pragma once

#include <cstdint>

class QLDocumentScreenView;
class ToolEvent;
struct CoordPoint;
struct PerpLineSkPBlock;

// What the concentric circle and arc tools share: the click prompt that follows the mouse, the
// count of clicks that hit nothing, and the radius a drag gives.

// The prompt's plus cursor with the text (a tool string).
void SetUpClickPrompt(const char* text);
// The prompt at the event's point in the view, rounded to whole points.
void MovePromptToEvent(QLDocumentScreenView* view, const ToolEvent& event);
// Takes the next drag or release of the left button: a drag moves the prompt there (with a
// view) and answers true.
bool PromptFollowsNextDrag(QLDocumentScreenView* view);
// A click that hit nothing to follow: a beep and, at the fourth in a row, the explanation (a
// tool string), the count starting again.
void NoteMissedClick(int16_t& misses, const char* explanation);
// The radius from the block's centre to the point and the square about the centre, shown in
// the size palette.
void SizeConcentricBlock(PerpLineSkPBlock* block, const CoordPoint& point);
