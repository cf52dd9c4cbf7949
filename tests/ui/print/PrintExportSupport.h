#pragma once

#include "app/view/DocumentFrame.h"
#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/DocumentPreferences.h"
#include "engine/document/Layer.h"
#include "engine/document/PrintInfo.h"
#include "engine/fileio/PreferencesStorage.h"
#include "engine/shapes/CQLRectangle.h"
#include "platform/foundation/UserDefaults.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace print_test {

// A decimal-inch drawing at 72 units an inch (one unit a point) with one 1:1 layer, viewed
// through a document frame, white background.
class PrintExportFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        UserDefaults::setStandardUserDefaults(std::make_unique<UserDefaults>());
        ResetPreferences();
        ResetLaunchScreenValues(); // 72 units an inch
        fDoc.SetPrintInfo(new PrintInfo(nullptr, nullptr));
        fDoc.fUnits.fDefUnits = 16384;
        fLayer = fDoc.AddNewLayer("Layer 1", false);
        fDoc.SetActiveLayer(fLayer);
        fLayer->SetScale(LongRatio {1, 1});
        fLayer->fUnitRatio = LongRatio {1, 1}; // layer units are document units
        fFrame = DocumentFrame::Install(&fDoc, DrawingSize {0x00010001, 72}, false, false);
        SetBackground(1, 1, 1);
    }
    void TearDown() override
    {
        fDoc.Close();
        ResetLaunchScreenValues();
        SetDocumentPreferences(nullptr);
        UserDefaults::setStandardUserDefaults(nullptr);
        ResetPreferences();
    }

    void SetBackground(float r, float g, float b)
    {
        fDoc.fAttributes.fInterfaceColorFlags = 1;
        fDoc.fInterfaceColors[0] = InterfaceColor {r, g, b};
    }

    // A black filled rectangle (top, left, bottom, right) whose extent is exactly the box.
    CQLRectangle* AddBlackRect(const CoordRect& r, Layer* layer = nullptr)
    {
        auto* rect = new CQLRectangle(10);
        for (int i = 0; i < 4; ++i)
            rect->SetShapePoint(i, GetRectCorner(r, i));
        PenModel pen(1, 0, 0.0f, 1.0f);
        pen.fWidth = 1;
        rect->SetPenModel(pen);
        rect->SetFillModel(FillModel(1, 0, 0.0f, 1.0f));
        (layer ? layer : fLayer)->AddShape(rect, nullptr, Layer::kAddInFront, true);
        rect->SetExtents(r);
        return rect;
    }

    CDocument fDoc;
    Layer* fLayer = nullptr;
    DocumentFrame* fFrame = nullptr;
};

inline bool IsDark(QRgb p)
{
    return qAlpha(p) > 200 && qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60;
}

} // namespace print_test
