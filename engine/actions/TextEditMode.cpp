/*
 * Opens and closes in-place typing on a text, leaving the window work to the single factory held
 * in gFactory. Entering turns the text upright, stops the chain's change tracker and fills a
 * request with size, centre, magnification and a click or a selection; leaving turns the text
 * back, closes the editor, refits the frame and starts the tracker. In between, fEditing marks the
 * text and fSavedAngle holds the angle to put back. Either call does nothing when the text is
 * already in the state asked for.
 */
#include "engine/actions/TextEditMode.h"

#include "engine/actions/TextEditingHooks.h"
#include "engine/core/CQLPNotificationCenter.h"
#include "engine/document/Layer.h"
#include "engine/geometry/Angles.h"
#include "engine/text/CQLText.h"
#include "engine/text/FontBridge.h"
#include "engine/text/QLTextStorageChangesTracker.h"
#include "engine/text/TextLayerServices.h"
#include "engine/text/TextMappings.h"
#include "platform/text/TextStorage.h"

#include <cmath>

namespace {

TextEditorFactory* gFactory = nullptr;

void Post(const char* name, CQLText* text)
{
    CQLPNotificationCenter::GetInstance()->PostNotification(name, text, nullptr);
}

float DrawingScale(CSurfaceManager* surface)
{
    // No surface, a zero or negative scale, NaN and infinity all give 1.
    const float s = surface ? surface->GetDrawingScale() : 1.0f;
    return s > 0 && std::isfinite(s) ? s : 1.0f;
}

// The typing attributes of an empty text from the parameters it was made with.
TextAttributes TypingAttributes(const TextParams& params)
{
    TextAttributes a;
    a.foregroundColor = TextColor {params.fColor.red, params.fColor.green, params.fColor.blue, 1};
    // The size is cut to a whole number, 13.7 to 13; a size of zero or less becomes 12.
    const int size = int(params.fSize > 0 ? params.fSize : 12);
    a.font = FontFromNameAndStyle(params.fFontName, params.fStyle & 3, size);
    if (params.fUnderline)
        a.underlineStyle = 1;
    a.paragraphStyle = ParagraphStyle {TextAlignmentFromCode(params.fHorizontalAlignment),
        LineHeightMultipleFromCode(params.fLineSpacing)};
    return a;
}

} // namespace

void SetTextEditorFactory(TextEditorFactory* factory)
{
    gFactory = factory;
}

TextEditorFactory* GetTextEditorFactory()
{
    return gFactory;
}

void EnterTextEditMode(CQLText* text, QObject* documentView, bool temporaryUndo,
    const CoordPoint* click, const TextRange* selection)
{
    if (!text || text->fEditing || !gFactory)
        return;
    Post("ShapeWillEnterTextEditMode", text);
    // The frame size and centre for the request are read further down, so the turn has to come
    // first.
    if (text->fAngle != 0) {
        // Turned back only when it really turned (a text on linked points stays).
        const float angle = text->fAngle;
        TurnTextAboutCentre(text, NormalizeAngle(-angle));
        text->fSavedAngle = text->fAngle == 0 ? angle : 0;
    }
    // The tracker hangs on the first text of the chain, whichever linked text is being edited.
    CQLText* first = text->GetFirstLinkedText();
    if (QLTextStorageChangesTracker* tracker = first->GetChangesTracker())
        tracker->stopTracking();

    CSurfaceManager* surface = text->GetSurfaceManager();
    const float scale = DrawingScale(surface);
    const auto [height, width] = text->GetFrameSizeInView(scale);
    TextEditorRequest request;
    request.fText = text;
    request.fDocumentView = documentView;
    request.fTemporaryUndo = temporaryUndo;
    request.fWidth = width;
    request.fHeight = height;
    request.fFixedFrame = text->fFrameMode == 1;
    request.fVerticalAlignment = text->GetVerticalAlignment();
    const CoordPoint centre = text->GetRotationCenter();
    if (surface) {
        const CPoint p = surface->ModelToSurfacePoint(centre);
        request.fCentre = CoordPoint(float(p.v), float(p.h));
        // Text units to view units: the zoom over the text units a point takes.
        const double u = TextUnitsPerPoint(surface);
        // With a zoom of 2 and 4 text units to a point, the magnification is 0.5.
        request.fMagnification = surface->GetZoom() / (u > 0 ? u : 1.0);
    } else {
        request.fCentre = centre;
    }
    TextStorage* storage = text->GetChainTextStorage();
    if (storage && storage->Length() == 0 && text->fDefaultParams)
        request.fTypingAttributes = TypingAttributes(*text->fDefaultParams);
    // A click wins over a selection when both are given.
    if (click)
        request.fClick = *click;
    else if (selection)
        request.fSelection = *selection;
    gFactory->OpenEditor(request);
    Post("ShapeDidEnterTextEditMode", text);
    // Set only after the second notification, so its observers still find the text not marked as
    // editing.
    text->fEditing = 1;
    text->Invalidate();
}

void ExitTextEditMode(CQLText* text)
{
    if (!text || !text->fEditing)
        return;
    if (text->fSavedAngle != 0) {
        TurnTextAboutCentre(text, text->fSavedAngle);
        text->fSavedAngle = 0;
    }
    Post("ShapeWillExitTextEditMode", text);
    // The answer matters below: typing recorded in a private undo manager gets no new tracker
    // here.
    const bool temporaryUndo = gFactory ? gFactory->CloseEditor(text) : false;
    text->fEditing = 0;
    // An upright auto-size text keeps what it grew to while typing.
    if (text->fFrameMode != 1 && text->fAngle == 0) {
        // The corners take the extents before the refit below.
        const CoordRect r = text->GetExtents();
        for (int i = 0; i < 4; ++i)
            text->fCorners[i].SetCoordPoint(GetRectCorner(r, i));
    }
    TextStorage* storage = text->GetChainTextStorage();
    if (storage && storage->Length() > 0) {
        if (text->fFrameMode == 1)
            text->RecalcExtents();
        else
            text->AdjustFrameToText(DrawingScale(text->GetSurfaceManager()));
    }
    text->Invalidate();
    CQLText* first = text->GetFirstLinkedText();
    if (!first->GetChangesTracker() && !temporaryUndo && gFactory && storage)
        first->SetChangesTracker(gFactory->MakeTracker(first, storage));
    // The creation parameters serve only an empty text; once its own storage has content they are
    // dropped.
    if (text->GetTextStorage() && text->GetTextStorage()->Length() > 0)
        text->fDefaultParams.reset();
    if (QLTextStorageChangesTracker* tracker = first->GetChangesTracker())
        tracker->startTrcking();
}
