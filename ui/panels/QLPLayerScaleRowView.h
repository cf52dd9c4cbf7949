#pragma once

#include <QComboBox>
#include <QPointer>
#include <QWidget>

class QLPLayerScaleRowView;

class QLPLayerScaleRowViewDelegate {
public:
    virtual void rowDidChangeScale(QLPLayerScaleRowView* view) = 0;

protected:
    ~QLPLayerScaleRowViewDelegate() = default;
};

// The cell of the layers table with the pop-up of the drawing scales.
class QLPLayerScaleRowView : public QWidget {
    Q_OBJECT

public:
    explicit QLPLayerScaleRowView(QObject* delegate = nullptr, QWidget* parent = nullptr);

    QComboBox* scalePopupButton() const { return m_scalePopupButton; }
    QLPLayerScaleRowViewDelegate* delegate() const;
    void setDelegate(QObject* delegate) { m_delegate = delegate; }

    // A scale chosen by the user.
    void layerScaleChanged();

private:
    QComboBox* m_scalePopupButton;
    QPointer<QObject> m_delegate;
};
