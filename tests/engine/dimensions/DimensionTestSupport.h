/*
 * Gives dimension tests a layer with settable answers, a way to route the engine's global layer
 * services to it, and a recorder for font notifications. Dimension code asks the installed
 * services about a surface; DimServices answers by casting that surface to DimLayer and reading
 * its public fields, so a test can change a field at any time and the next call sees it.
 * DimServices and FontNotes both undo their registration in their destructors, so they belong in a
 * local scope.
 */
#pragma once

#include "engine/core/CQLPNotificationCenter.h"
#include "engine/core/CQLPObserver.h"
#include "engine/dimensions/DimUnitDS.h"
#include "engine/dimensions/DimensionLayerServices.h"
#include "engine/dimensions/DimensionMetrics.h"
#include "engine/geometry/TDynamicArray.h"
#include "engine/shapes/ShapeLayer.h"

#include <string>
#include <vector>

namespace dim_test {

// A layer whose dimension answers the test sets.
class DimLayer : public ShapeLayer {
public:
    float GetScale() override { return fScale; }
    float GetZoom() override { return fZoom; }
    float GetDrawingScale() override { return fDrawingScale; }
    void InvalidateRect(const CRect&) override { }
    // The list belongs to the layer, so the pointer is good only as long as the layer is.
    TDynamicArray<CGenericPattern*>* GetPatternList() override { return &fPatterns; }
    double GetUnitConversion(int) override { return fUnitConversion; }
    bool GetZoomLineWeights() override { return false; }
    bool GetHideLineStyles() override { return false; }

    float fScale = 1;
    float fZoom = 1;
    float fDrawingScale = 1;
    double fUnitConversion = 1;
    // Ten world units make a millimetre and two places are shown, so a length of 1000 prints as
    // 100.00 mm.
    DimUnitDS fUnits {kDimDisplayMillimetres, 10, 2.8, 2};
    uint16_t fUnitCode = 0;
    bool fHideMetric = false;
    int fAngleCode = 0;
    int fAnglePlaces = 0;
    // A step of 0 means no rounding, so tests that do not set it see their values unchanged.
    LongRatio fSnapStep {0, 1};
    // Filled by the snap service with each entry it is asked for, in order.
    std::vector<int> fSnapEntriesAsked;
    TDynamicArray<CGenericPattern*> fPatterns;
};

// Gives null for a null pointer or for a surface of another class, which is what the fIsLayer
// answer rests on.
inline DimLayer* AsDimLayer(CSurfaceManager* surface)
{
    return dynamic_cast<DimLayer*>(surface);
}

// Installs answers from DimLayer (and legacy font number 22 as DejaVu Sans), and puts the
// previous ones back.
class DimServices {
public:
    // The previous services are copied before the new ones go in. Nested objects of this class
    // must end in reverse order, as locals do, or the wrong set is put back.
    DimServices()
        : fSaved(GetDimensionLayerServices())
    {
        DimensionLayerServices s;
        s.fIsLayer = [](CSurfaceManager* m) { return AsDimLayer(m) != nullptr; };
        // This and the other answers that read a field use the cast without a check, so they may
        // be asked only about a DimLayer.
        s.fDimUnits = [](CSurfaceManager* m) { return AsDimLayer(m)->fUnits; };
        s.fHideMetricUnits = [](CSurfaceManager* m) { return AsDimLayer(m)->fHideMetric; };
        s.fUnitCode = [](CSurfaceManager* m) { return AsDimLayer(m)->fUnitCode; };
        s.fAngleUnits = [](CSurfaceManager* m) { return AsDimLayer(m)->fAngleCode; };
        s.fAnglePlaces = [](CSurfaceManager* m) { return AsDimLayer(m)->fAnglePlaces; };
        s.fActiveLayerScale = [](CSurfaceManager*) { return LongRatio {1, 1}; };
        s.fActiveLayerUnitRatio = [](CSurfaceManager*) { return LongRatio {1, 1}; };
        s.fSnapStepForEntry = [](CSurfaceManager* m, int16_t entry) {
            AsDimLayer(m)->fSnapEntriesAsked.push_back(entry);
            return AsDimLayer(m)->fSnapStep;
        };
        s.fLegacyFontName = [](int16_t number) {
            return std::string(number == 22 ? "DejaVu Sans" : "No Such Font Family");
        };
        SetDimensionLayerServices(s);
        // Drops measurements cached by earlier tests, so each test starts with fresh ones.
        ClearDimensionMetricsCache();
    }
    ~DimServices() { SetDimensionLayerServices(fSaved); }
    // A copy would put the saved services back a second time, perhaps over newer ones.
    DimServices(const DimServices&) = delete;
    DimServices& operator=(const DimServices&) = delete;

private:
    DimensionLayerServices fSaved;
};

// Records the font notifications posted with one object.
class FontNotes : public CQLPObserver {
public:
    explicit FontNotes(void* object)
    {
        // Observes the three names for this one object only, so changes to other shapes in the
        // same test are not recorded.
        for (const char* name :
            {"TextFontDidChange", "TextFontNameDidChange", "TextFontSizeDidChange"})
            CQLPNotificationCenter::GetInstance()->AddObserver(this, name, object);
    }
    ~FontNotes() override
    {
        // Null for both name and object drops all three registrations at once, so the centre keeps
        // no pointer to a destroyed observer.
        CQLPNotificationCenter::GetInstance()->RemoveObserver(this, nullptr, nullptr);
    }
    void ProcessNotification(const char* name, void*, NotificationUserInfo*) override
    {
        // The name is copied into a string, so the list does not depend on the poster's buffer.
        names.push_back(name);
    }
    std::vector<std::string> names;
};

} // namespace dim_test
