#pragma once

#include <QPointer>
#include <QWidget>

class QLPLayerActivateRowView;
class QLPToggleButton;

class QLPLayerActivateRowViewDelegate {
public:
    virtual void rowDidChangeActivateState(QLPLayerActivateRowView* view) = 0;

protected:
    ~QLPLayerActivateRowViewDelegate() = default;
};

// The cell of the layers table that makes its row's layer the active one.
class QLPLayerActivateRowView : public QWidget {
    Q_OBJECT

public:
    // The delegate is held weakly; it must implement QLPLayerActivateRowViewDelegate.
    explicit QLPLayerActivateRowView(QObject* delegate = nullptr, QWidget* parent = nullptr);

    QLPToggleButton* layerActivateButton() const { return m_layerActivateButton; }
    QLPLayerActivateRowViewDelegate* delegate() const;
    void setDelegate(QObject* delegate) { m_delegate = delegate; }

    void layerActivateStateChanged();

private:
    QLPToggleButton* m_layerActivateButton;
    QPointer<QObject> m_delegate;
};
