/*
 * Runs a modal drag and hands its last point to the frame as the ruler origin. The sketcher block
 * that carries the feedback state lives only as long as the loop in callModalLMouse. A nonzero
 * result from that loop leaves the origin untouched.
 */
#include "app/tools/editing/QLRulerOriginDraggingTool.h"

#include "engine/document/StdFrame.h"
#include "platform/appkit/ModifierFlags.h"

bool QLRulerOriginDraggingTool::doItsStuff(const ToolEvent& event)
{
    QLOptionFlagHandlingModalMouseSketcherTool::doItsStuff(event);
    CoordPoint start = initialLPointForEvent(event);
    auto block = std::make_unique<LongEllipSketchBlock>();
    block->fModifierKey = event.modifierFlags();
    m_feedbackParams = std::move(block);
    CoordPoint previous = start;
    CoordPoint next = start;
    const int result = callModalLMouse(63, &previous, &next, 2, m_feedbackParams.get(), true, 0);
    // Dropped before the result is tested, so completed and cancelled drags both leave no block
    // behind.
    m_feedbackParams.reset();
    if (result != 0)
        return false;
    if (StdFrame* f = frame())
        f->SetRulerOrigin(next);
    return true;
}

int QLRulerOriginDraggingTool::callModalLMouse(uint16_t snapControl, CoordPoint* prevPoint,
    CoordPoint* nextPoint, int16_t endPhase, GenericSketcherBlock* block,
    bool allowMovingOutsideLimitRect, double timeOut)
{
    // Starting from the block's own modifiers keeps an Option key already down at the click from
    // counting as a change; a null block starts from 0.
    quint64 previousModifiers = block ? block->fModifierKey : 0;
    for (;;) {
        int16_t phase = 0;
        quint64 modifiers = 0;
        uint8_t moved = 0;
        const int result = modalLMouse(snapControl, prevPoint, nextPoint, &phase, true, true,
            allowMovingOutsideLimitRect, timeOut, &modifiers, nullptr, &moved);
        if (result != 0)
            return result;
        // The XOR keeps a bit only if it differs from the last step, so holding Option steadily
        // gives false, while pressing or releasing it gives true.
        const bool optionChanged = (modifiers ^ previousModifiers) & ModifierFlag::Option;
        previousModifiers = modifiers;
        if (moved || optionChanged) {
            updateFeedbackForSketcherBlock(block);
            if (block) {
                if (optionChanged)
                    block->fMethod = (modifiers & ModifierFlag::Option) ? 0 : 1;
                block->fModifierKey = modifiers;
            }
            updateSketcherBlock(block, *nextPoint);
            updateFeedbackForSketcherBlock(block);
            *prevPoint = *nextPoint;
        }
        // Tested after the update, so the final step's point has already reached the block.
        if (phase == endPhase)
            return 0;
    }
}
