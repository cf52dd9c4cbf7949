/*
 * Gives the preferences record its factory values and supplies the default interface colours,
 * which come from the built-in ones. The constructor runs RestoreDefaults, so creating a record
 * posts the same notification as a later reset.
 */
#include "engine/document/Preferences.h"

#include "engine/document/CDocObjectInfo.h"
#include "engine/core/CQLPNotificationCenter.h"
#include "engine/document/DocumentDefaults.h"
#include "engine/shapes/DrawingDefaults.h"

Preferences::Preferences()
{
    RestoreDefaults();
}

Preferences::~Preferences() = default;

void Preferences::RestoreDefaults()
{
    fWindowAtStartup = 0;
    fCrossCursor = 1;
    fShowCursorPos = 0;
    fZoomLineWeightsOn = 0;
    fHideLineStyles = 0;
    fGridStyle = 0;
    fClickToStartShape = 1;
    fNotLinking = 0;
    fStripLinksOnOpen = 0;
    fHideClippedTextBounds = 0;
    UseCustomColors = 0;
    CustomBackgroundColor = GetDefaultBackgroundColor();
    CustomGridColor = GetDefaultGridColor();
    CustomGuidesColor = GetDefaultGuidesColor();
    CustomSmartSnapColor = GetDefaultSmartSnapColor();
    fNewDocumentType = 0;
    fSelectedTemplateName.clear();
    fIsUserTemplate = 0;
    fHideGrid = 0;
    fHidePageBreaks = 0;
    fShowRulers = 1;
    fStandardRulers = 0;
    CurrentSettingsUsageFlag = 0;
    InitDimensionSettings(fDocStds);
    fDimEndMark1 = 6;
    fDimEndMark2 = 6;
    fDrawingSize = PreferencePoint {1, 1};
    // Must run before the text colour is set below, which copies this pen's colour and opacity.
    InitDefaultPenModel(&fPenModel);
    fDashMenuItem = 0;
    fPenShape = 0;
    InitWhiteFillModel(fFillModel);
    // The whole struct is replaced first; doing it after the next line would discard the white
    // fill.
    fParallelAttr = ParallelAttr {};
    InitWhiteFillModel(fParallelAttr.fFillModel);
    fTextParams = TextParams {};
    // Size and colour are set on top of the fresh TextParams, so they must follow its assignment.
    fTextParams.fSize = 12;
    fTextParams.fColor
        = RGBAColor {fPenModel.fRed, fPenModel.fGreen, fPenModel.fBlue, fPenModel.fOpacity};
    fSnapToObject = 1;
    fSmartSnap = 1;
    fShowGuides = 1;
    fSnapToGuides = 1;
    std::string names[4];
    InitDefaultObjectInfoFieldNames(names);
    // The field numbers start at 2, so names[0] belongs to fFieldNames2 and names[3] to
    // fFieldNames5.
    fFieldNames2 = names[0];
    fFieldNames3 = names[1];
    fFieldNames4 = names[2];
    fFieldNames5 = names[3];
    PrintFlags = 0;
    UseAutoSave = 1;
    // Posted last, when the fields above are set. During construction this happens before the
    // constructor has returned.
    CQLPNotificationCenter::GetInstance()->PostNotification(
        "AppPreferencesDidRestoreDefaults", nullptr, nullptr);
}

InterfaceColor GetDefaultBackgroundColor()
{
    return GetBuiltInInterfaceColor(kBackgroundInterfaceColor);
}

InterfaceColor GetDefaultGridColor()
{
    return GetBuiltInInterfaceColor(kGridInterfaceColor);
}

InterfaceColor GetDefaultGuidesColor()
{
    return GetBuiltInInterfaceColor(kGuidesInterfaceColor);
}

InterfaceColor GetDefaultSmartSnapColor()
{
    return GetBuiltInInterfaceColor(kSmartSnapInterfaceColor);
}
