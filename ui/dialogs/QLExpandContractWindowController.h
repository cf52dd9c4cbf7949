#pragma once

#include "app/view/DocumentDialogs.h"
#include "engine/dimensions/DimUnitDS.h"
#include "ui/controls/QLDistanceFormatter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include <memory>

// Whether the active layer's selection, scaled about its middle by the ratios, stays inside
// the drawing; and the scaling itself as one undoable step ("Expand", "Contract", "Resize").
bool CanExpandContractSelection(StdFrame* frame, float widthRatio, float heightRatio);
void ExpandContractSelection(StdFrame* frame, float widthRatio, float heightRatio);

// The sheet's separator line.
class QLExpandContractSeparatorView : public QWidget {
public:
    explicit QLExpandContractSeparatorView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The sheet that scales the selection by width and height ratios, as percentages or factors,
// showing the resulting size while the user types.
class QLExpandContractWindowController : public QLExpandContractDialog {
public:
    QLExpandContractWindowController();
    QLExpandContractWindowController(const DimUnitDS& units, QSizeF size);
    ~QLExpandContractWindowController() override;

    // The size comes as v = height, h = width.
    void initWith(CoordPoint selectionSize, const DimUnitDS& units, Layer* layer) override;
    QWidget* window() override;
    // Without a layer the scaling goes nowhere.
    void setLayer(Layer* layer) { m_layer = layer; }

    void scaleByPopUpAction();
    void linkedButtonAction();
    void controlTextDidChange(QLineEdit* field);
    void controlTextDidEndEditing(QLineEdit* field);
    void okAction();
    void cancelAction();

    float widthRatio() const { return m_widthRatio; }
    float heightRatio() const { return m_heightRatio; }
    QSizeF size() const { return m_size; }
    // The mode the fields show.
    bool percentMode() const;

    QComboBox* scaleByPopUpButton() const { return m_scaleBy; }
    QLineEdit* widthRatioTextField() const { return m_widthField; }
    QLineEdit* heightRatioTextField() const { return m_heightField; }
    QCheckBox* linkedCheckButton() const { return m_linked; }
    QLabel* widthLabel() const { return m_widthLabel; }
    QLabel* heightLabel() const { return m_heightLabel; }

private:
    QString ratioText(float ratio) const;
    // The ratio a text stands for in the current mode; 0 for none.
    float ratioOfText(const QString& text) const;
    void showRatios();
    void showResult(float w, float h);
    void endEditing();
    StdFrame* frame() const;

    float m_widthRatio = 1.0f;
    float m_heightRatio = 1.0f;
    bool m_percent = true; // the fields show percentages
    QSizeF m_size;
    DimUnitDS m_units;
    Layer* m_layer = nullptr;
    QLDistanceFormatter m_widthFormatter;
    QLDistanceFormatter m_heightFormatter;
    std::unique_ptr<QWidget> m_window;
    QPointer<QComboBox> m_scaleBy;
    QPointer<QLineEdit> m_widthField;
    QPointer<QLineEdit> m_heightField;
    QPointer<QCheckBox> m_linked;
    QPointer<QLabel> m_widthLabel;
    QPointer<QLabel> m_heightLabel;
};

void RegisterExpandContractDialog();
