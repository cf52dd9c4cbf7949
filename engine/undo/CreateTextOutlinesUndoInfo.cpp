#include "engine/undo/CreateTextOutlinesUndoInfo.h"

#include "engine/shapes/CQLGroupShape.h"
#include "engine/text/CQLText.h"
#include "engine/text/GlyphOutlineShapes.h"

#include <unordered_map>

CreateTextOutlinesUndoInfo::CreateTextOutlinesUndoInfo(Layer* layer)
    : BaseCreationDeletionUndoInfo(layer)
{
}

CreateTextOutlinesUndoInfo::~CreateTextOutlinesUndoInfo()
{
    // The set that is out of the drawing goes; a group takes its members with it.
    if (fDone)
        DeleteOutShapes(&fOtherShapes);
    else
        DeleteOutShapes(&fShapes);
}

const char* CreateTextOutlinesUndoInfo::GetTitle()
{
    return "Create Outlines";
}

void CreateTextOutlinesUndoInfo::Do()
{
    fOtherShapes.SetCount(0);
    fShapes.SetCount(0);
    fGroupPositions.clear();
    if (!fLayer)
        return;
    // The group made for each converted text.
    std::unordered_map<CQLShape*, CQLGroupShape*> groups;
    const ShapeArray selection = fLayer->GetSelection();
    for (CQLShape* shape : selection) {
        if (shape->fShapeType != CQLText::kTypeId || shape->IsLocked())
            continue;
        auto* text = dynamic_cast<CQLText*>(shape);
        if (!text || groups.count(text))
            continue;
        std::vector<CQLShape*> made;
        if (auto outlines = text->GetGlyphOutlines())
            ConvertBezierPathsToShapes(*outlines, made);
        if (made.empty())
            continue;
        CSurfaceManager* surface = text->GetSurfaceManager();
        auto* group = new CQLGroupShape;
        group->SetSurfaceManager(surface);
        for (CQLShape* member : made) {
            member->SetSurfaceManager(surface);
            group->AddShape(member);
        }
        group->RecalcExtents();
        group->SetDatumKind(0);
        // The group and its members, in order, between the text's neighbours.
        fGroupPositions[group] = ShapePositions {text->fPrev, made.front()};
        for (size_t i = 0; i < made.size(); ++i)
            fGroupPositions[made[i]] = ShapePositions {
                i == 0 ? group : made[i - 1], i + 1 < made.size() ? made[i + 1] : text->fNext};
        groups[text] = group;
        fShapes.Append(group);
        fOtherShapes.Append(text);
    }
    if (groups.empty())
        return;
    // A neighbour converted in this same command is stood for by its group: the group itself
    // after us, its last member before us.
    for (auto& [shape, where] : fGroupPositions) {
        if (auto it = groups.find(where.fPrev); it != groups.end())
            where.fPrev = it->second->GetShape(it->second->GetShapeCount() - 1);
        if (auto it = groups.find(where.fNext); it != groups.end())
            where.fNext = it->second;
    }
    TakeOut(&fOtherShapes, &fPositions);
    PutBack(&fShapes, &fGroupPositions);
}

void CreateTextOutlinesUndoInfo::UndoRedo()
{
    if (fShapes.GetCount() != 0) {
        if (fDone) {
            TakeOut(&fShapes, nullptr);
            PutBack(&fOtherShapes, &fPositions);
        } else {
            TakeOut(&fOtherShapes, nullptr);
            PutBack(&fShapes, &fGroupPositions);
        }
    }
    UndoInfo::UndoRedo();
}
