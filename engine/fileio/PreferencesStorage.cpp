/*
 * Keeps a single preferences record for the process and moves it to and from the user defaults,
 * where it is one dictionary under one key, with a nested dictionary for the application and
 * another for documents. Simple values have keys of their own; colours, the pen, the fill, the
 * parallel attributes, the dimension standards and the text parameters are byte records in the
 * engine's stream format. The plain accessors go through GetPreferences, which builds and loads
 * the record when there is none. Save makes the whole dictionary anew from the record and hands it
 * to the defaults.
 */
#include "engine/fileio/PreferencesStorage.h"

#include "engine/fileio/DocumentRecords.h"
#include "engine/geometry/LException.h"
#include "engine/stream/QLMemoryStream.h"

#include "platform/foundation/StringConversions.h"
#include "platform/foundation/UserDefaults.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// These keys, and the ones spelled out in Load and Save, are the stored format. A spelling changed
// in one place would make Load miss what an earlier Save wrote.
const QString kPreferencesKey = QStringLiteral("Preferences");
const char* const kApplicationKey = "Application Preferences";
const char* const kDocumentKey = "Document Preferences";
// The version Load hands to the reader of the text parameters. Save passes no version to the
// writer, so this number has to match the layout that writer produces.
constexpr int kTextParamsVersion = 8;

// Reads the key's data with read, over the bytes in place. Absent data, data of another type
// and data too short for its record (the reader throws) leave the field to read as it was;
// read must assign only once its record is whole.
template <typename Read> void ReadRecord(const char* key, const QVariantMap& dictionary, Read read)
{
    QByteArray data;
    // The stream takes a 32-bit length, so data of more than 2147483647 bytes is passed over
    // rather than cut short by the cast below.
    if (!GetPrefData(key, data, dictionary) || data.size() > std::numeric_limits<int32_t>::max())
        return;
    // The non-const data() gives the array bytes of its own, so the stream does not work on those
    // shared with the dictionary. The array is declared before the stream and so outlives it.
    QLMemoryStream stream(data.data(), int32_t(data.size()), false);
    // The exception ends here, so one damaged record costs its own field and Load goes on with the
    // next key.
    try {
        read(stream);
    } catch (const LException&) {
    }
}

void ReadColor(const char* key, const QVariantMap& dictionary, InterfaceColor& color)
{
    ReadRecord(key, dictionary, [&color](LStream& stream) {
        float c[3];
        stream.ReadThreeFloats(c);
        // Reached once all three floats are read. A record too short for them throws in the line
        // above, and the colour keeps its old value instead of mixing new and old components.
        color = InterfaceColor {c[0], c[1], c[2]};
    });
}

// The record the stream holds, taken out of it; the stream is then empty for the next one.
QByteArray TakeRecord(QLMemoryStream& stream)
{
    // Taken before the detach, which empties the stream and would lose the length.
    const int32_t length = stream.GetLength();
    void* buffer = stream.DetachDataBuffer();
    // The array copies the bytes, so the detached buffer can be freed at once. A null buffer gives
    // an empty array whatever the length says.
    QByteArray data(static_cast<const char*>(buffer), buffer ? length : 0);
    std::free(buffer);
    return data;
}

void PutRecord(const char* key, QLMemoryStream& stream, QVariantMap& dictionary)
{
    dictionary.insert(QString::fromUtf8(key), TakeRecord(stream));
}

void PutColor(
    const char* key, const InterfaceColor& color, QLMemoryStream& stream, QVariantMap& dictionary)
{
    const float c[3] = {color.fRed, color.fGreen, color.fBlue};
    stream.WriteThreeFloats(c);
    PutRecord(key, stream, dictionary);
}

// Left out when the bytes are not UTF-8.
void PutString(const char* key, const std::string& text, QVariantMap& dictionary)
{
    QString string;
    // strlen measures the text, so what follows an embedded zero byte is not stored. A null
    // QString is replaced by an empty one, so that the key still holds a string.
    if (DecodeString(
            text.c_str(), qsizetype(std::strlen(text.c_str())), kStringEncodingUTF8, string))
        dictionary.insert(QString::fromUtf8(key), string.isNull() ? QStringLiteral("") : string);
}

// The record sits in a static inside the function, so it exists as soon as it is first asked for,
// whatever the order in which other statics are set up. The reference lets callers fill or empty
// the slot.
std::unique_ptr<Preferences>& Slot()
{
    static std::unique_ptr<Preferences> record;
    return record;
}

std::unique_ptr<Preferences> Build()
{
    // Loading comes before the record is returned, so the slot is never given one that is still
    // being filled.
    auto record = std::make_unique<Preferences>();
    record->Load();
    return record;
}

} // namespace

void Preferences::Load()
{
    const QVariant stored = UserDefaults::standardUserDefaults().objectForKey(kPreferencesKey);
    // With nothing stored, or with a value that is not a dictionary, the record stays as its
    // constructor made it.
    if (stored.typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap root = stored.toMap();
    GetPrefShort("PrefVersion", PrefVersion, root, 11);
    GetPrefInt("Current Settings Usage Flag", CurrentSettingsUsageFlag, root, 0);

    const QVariantMap app = GetPrefDictionary(kApplicationKey, root);
    GetPrefInt("fWindowAtStartup", fWindowAtStartup, app, 0);
    GetPrefBool("fCrossCursor", fCrossCursor, app, 0);
    GetPrefBool("fShowCursorPos", fShowCursorPos, app, 0);
    GetPrefBool("fZoomLineWeightsOn", fZoomLineWeightsOn, app, 0);
    GetPrefBool("fHideLineStyles", fHideLineStyles, app, 0);
    GetPrefInt("fGridStyle", fGridStyle, app, 0);
    GetPrefBool("fClickToStartShape", fClickToStartShape, app, 0);
    GetPrefBool("fNotLinking", fNotLinking, app, 0);
    GetPrefBool("fStripLinksOnOpen", fStripLinksOnOpen, app, 0);
    GetPrefBool("fHideClippedTextBounds", fHideClippedTextBounds, app, 0);
    GetPrefBool("UseCustomColors", UseCustomColors, app, 0);
    ReadColor("CustomBackgroundColor", app, CustomBackgroundColor);
    ReadColor("CustomGridColor", app, CustomGridColor);
    ReadColor("CustomGuidesColor", app, CustomGuidesColor);
    ReadColor("CustomSmartSnapColor", app, CustomSmartSnapColor);
    GetPrefBool("UseAutoSave", UseAutoSave, app, 1);

    const QVariantMap doc = GetPrefDictionary(kDocumentKey, root);
    GetPrefInt("fNewDocumentType", fNewDocumentType, doc, 0);
    fSelectedTemplateName = GetPrefString("fSelectedTemplateName", doc);
    GetPrefBool("fIsUserTemplate", fIsUserTemplate, doc, 0);
    GetPrefBool("fHideGrid", fHideGrid, doc, 0);
    GetPrefBool("fHidePageBreaks", fHidePageBreaks, doc, 0);
    GetPrefBool("fShowRulers", fShowRulers, doc, 0);
    GetPrefBool("fStandardRulers", fStandardRulers, doc, 0);
    ReadRecord("fDocStds", doc, [this](LStream& stream) {
        DimensionSettings standards;
        ReadDataFromStream(stream, standards);
        fDocStds = standards;
    });
    // The char values pass through a signed byte. The casts to uint8_t restore end marks above
    // 127: Save passes 200 as -56, and here -56 becomes 200 again.
    int8_t byte;
    GetPrefChar("fDimEndMark1", byte, doc, 0);
    fDimEndMark1 = uint8_t(byte);
    GetPrefChar("fDimEndMark2", byte, doc, 0);
    fDimEndMark2 = uint8_t(byte);
    GetPrefPoint("fDrawingSize", fDrawingSize, doc, 65537);
    ReadRecord("fFillModel", doc, [this](LStream& stream) {
        FillModel fill;
        stream >> fill;
        fFillModel = fill;
    });
    ReadRecord("fParallelAttr", doc, [this](LStream& stream) {
        ParallelAttr attr;
        stream >> attr;
        fParallelAttr = attr;
    });
    GetPrefShort("fDashMenuItem", fDashMenuItem, doc, 0);
    ReadRecord("fPenModel", doc, [this](LStream& stream) {
        PenModel pen;
        stream >> pen;
        fPenModel = pen;
    });
    GetPrefChar("fPenShape", byte, doc, 0);
    fPenShape = byte;
    ReadRecord("fTextParams", doc, [this](LStream& stream) {
        // Starts from the current parameters, where the other records start from a new object, so
        // a member the reader does not fill keeps its value.
        TextParams params = fTextParams;
        ReadDataFromStream(stream, params, kTextParamsVersion);
        fTextParams = params;
    });
    GetPrefBool("fSnapToObject", fSnapToObject, doc, 0);
    GetPrefBool("fSmartSnap", fSmartSnap, doc, 0);
    GetPrefBool("fSnapToGuides", fSnapToGuides, doc, 0);
    GetPrefBool("fShowGuides", fShowGuides, doc, 1);
    fFieldNames2 = GetPrefString("fFieldNames2", doc);
    fFieldNames3 = GetPrefString("fFieldNames3", doc);
    fFieldNames4 = GetPrefString("fFieldNames4", doc);
    fFieldNames5 = GetPrefString("fFieldNames5", doc);
    GetPrefChar("PrintFlags", PrintFlags, doc, 0);
}

void Preferences::Save() const
{
    // Each write has to be followed by its PutRecord before the next write starts, since that call
    // empties the stream. Otherwise two records would end up under one key.
    QLMemoryStream stream; // every record of this save, one at a time
    QVariantMap root;
    PutPrefShort("PrefVersion", PrefVersion, root);
    PutPrefInt("Current Settings Usage Flag", CurrentSettingsUsageFlag, root);

    QVariantMap app;
    PutPrefInt("fWindowAtStartup", fWindowAtStartup, app);
    PutPrefBool("fCrossCursor", fCrossCursor, app);
    PutPrefBool("fShowCursorPos", fShowCursorPos, app);
    PutPrefBool("fZoomLineWeightsOn", fZoomLineWeightsOn, app);
    PutPrefBool("fHideLineStyles", fHideLineStyles, app);
    PutPrefInt("fGridStyle", fGridStyle, app);
    PutPrefBool("fClickToStartShape", fClickToStartShape, app);
    PutPrefBool("fNotLinking", fNotLinking, app);
    PutPrefBool("fStripLinksOnOpen", fStripLinksOnOpen, app);
    PutPrefBool("fHideClippedTextBounds", fHideClippedTextBounds, app);
    PutPrefBool("UseCustomColors", UseCustomColors, app);
    PutColor("CustomBackgroundColor", CustomBackgroundColor, stream, app);
    PutColor("CustomGridColor", CustomGridColor, stream, app);
    PutColor("CustomGuidesColor", CustomGuidesColor, stream, app);
    PutColor("CustomSmartSnapColor", CustomSmartSnapColor, stream, app);
    PutPrefBool("UseAutoSave", UseAutoSave, app);
    // Inserted once it is filled: root stores its own copy, so later changes to app would not
    // reach it.
    root.insert(QString::fromUtf8(kApplicationKey), app);

    QVariantMap doc;
    PutPrefInt("fNewDocumentType", fNewDocumentType, doc);
    PutString("fSelectedTemplateName", fSelectedTemplateName, doc);
    PutPrefBool("fIsUserTemplate", fIsUserTemplate, doc);
    PutPrefBool("fHideGrid", fHideGrid, doc);
    PutPrefBool("fHidePageBreaks", fHidePageBreaks, doc);
    PutPrefBool("fShowRulers", fShowRulers, doc);
    PutPrefBool("fStandardRulers", fStandardRulers, doc);
    WriteDataToStream(fDocStds, stream);
    PutRecord("fDocStds", stream, doc);
    PutPrefChar("fDimEndMark1", int8_t(fDimEndMark1), doc);
    PutPrefChar("fDimEndMark2", int8_t(fDimEndMark2), doc);
    PutPrefPoint("fDrawingSize", fDrawingSize, doc);
    // From here the keys come in another order than in Load, which makes no difference, as each
    // value is found by its key.
    PutPrefShort("fDashMenuItem", fDashMenuItem, doc);
    stream << fPenModel;
    PutRecord("fPenModel", stream, doc);
    PutPrefChar("fPenShape", int8_t(uint8_t(fPenShape)), doc);
    stream << fFillModel;
    PutRecord("fFillModel", stream, doc);
    stream << fParallelAttr;
    PutRecord("fParallelAttr", stream, doc);
    WriteDataToStream(fTextParams, stream);
    PutRecord("fTextParams", stream, doc);
    PutPrefBool("fSnapToObject", fSnapToObject, doc);
    PutPrefBool("fSmartSnap", fSmartSnap, doc);
    PutPrefBool("fSnapToGuides", fSnapToGuides, doc);
    PutPrefBool("fShowGuides", fShowGuides, doc);
    PutString("fFieldNames2", fFieldNames2, doc);
    PutString("fFieldNames3", fFieldNames3, doc);
    PutString("fFieldNames4", fFieldNames4, doc);
    PutString("fFieldNames5", fFieldNames5, doc);
    PutPrefChar("PrintFlags", PrintFlags, doc);
    root.insert(QString::fromUtf8(kDocumentKey), doc);

    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // The dictionary was started empty in this call, so it holds no key that Save did not put
    // there.
    defaults.setObject(root, kPreferencesKey);
    defaults.synchronize();
}

// The record lives in the slot and not in the static flag, whose initialiser merely stores it
// there. So a reset can empty the slot although the first build is done, and the check further
// down builds again. The returned reference is good until ResetPreferences.
Preferences& GetPreferences()
{
    // The first build is a static's initialisation, which runs once whoever calls.
    static const bool built = (Slot() = Build(), true);
    (void)built;
    std::unique_ptr<Preferences>& record = Slot();
    if (!record)
        record = Build(); // after ResetPreferences
    return *record;
}

// References obtained from GetPreferences earlier dangle after this, and no lock is taken, so it
// is to be called when no other code holds or fetches the record.
void ResetPreferences()
{
    Slot().reset();
}

int32_t GetWindowAtStartupPreference()
{
    return GetPreferences().GetWindowAtStartup();
}

int32_t GetNewDocumentTypePreference()
{
    return GetPreferences().GetNewDocumentType();
}

QString CopySelectedTemplateNamePreference()
{
    return CFStringFromSTL(GetPreferences().GetSelectedTemplateName());
}

void SavePreferences()
{
    // If there is no record yet, GetPreferences loads one first, so the stored values are written
    // back and not blank ones.
    GetPreferences().Save();
}

bool GetUseAutoSavePreference()
{
    // The preference is a number: any value but 0 counts as on, while the setter passes just 0 or
    // 1.
    return GetPreferences().GetUseAutoSave() != 0;
}

void SetUseAutoSavePreference(bool use)
{
    GetPreferences().SetUseAutoSave(use ? 1 : 0);
}
