/*
 * Applies the rotate dialog's stored angle about a clicked point: activation copies the parameters
 * into the settings, and the click rotates whatever selection is left once locked shapes are
 * dropped, then reports the tool finished on either path.
 */
#include "app/tools/editing/QLRotationRefTool.h"

#include "app/tools/editing/QLSelectPointTool.h"
#include "engine/document/Layer.h"
#include "engine/undo/TransformCommands.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Beeper.h"

RotateToolSettings ReadRotateToolParameters(const QVariantMap& parameters)
{
    RotateToolSettings settings;
    settings.angle = parameters.value(QStringLiteral("angle")).toFloat();
    settings.about = parameters.value(QStringLiteral("fabout")).toInt();
    settings.point.v = parameters.value(QStringLiteral("pointV")).toFloat();
    settings.point.h = parameters.value(QStringLiteral("pointH")).toFloat();
    return settings;
}

void QLRotationRefTool::activate()
{
    // Read once per activation, so parameters set later have no effect until the next one, and
    // settings made earlier through setRotSettings are overwritten.
    m_rotSettings = ReadRotateToolParameters(parameters());
    QLSelectRefPointTool::activate();
}

bool QLRotationRefTool::doItsStuff(const ToolEvent& event)
{
    const bool result = QLSelectRefPointTool::doItsStuff(event);
    Layer* layer = activeLayer();
    if (layer)
        Layer::DeselectLockedShapes(layer);
    // Tested after the locked shapes are dropped, so a selection of locked shapes alone beeps and
    // ends the tool without a rotation.
    if (!layer || !layer->HasSelection()) {
        AppKitServices::beeper().beep();
        if (QLToolDelegate* d = delegate())
            d->toolDidFinish(this);
        return result;
    }
    CoordPoint point = LayerPointForEvent(*this, event);
    performSnapRoutinesForPoint(&point);
    RotateSelectionWithUndo(layer, m_rotSettings.about, point, m_rotSettings.angle);
    if (QLToolDelegate* d = delegate())
        d->toolDidFinish(this);
    return true;
}
