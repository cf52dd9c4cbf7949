#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <cstdint>

class QLPLayerButton;
class QLPLayerVisibilityRowView;

class QLPLayerVisibilityRowViewDelegate {
public:
    virtual void rowDidChangeVisibilityState(QLPLayerVisibilityRowView* view) = 0;

protected:
    ~QLPLayerVisibilityRowViewDelegate() = default;
};

// The cell of the layers table that shows whether its row's layer is shown, greyed or hidden,
// and steps it on when clicked.
class QLPLayerVisibilityRowView : public QWidget {
    Q_OBJECT

public:
    enum class VisibilityState : uint8_t { NotSet = 0, Visible = 1, Grayed = 2, Hidden = 3 };

    // The state a layer's flags give: the active layer always shows as visible.
    static VisibilityState stateForLayerFlags(uint16_t flags);
    // The shared image of a state; none for NotSet.
    static QImage imageForState(VisibilityState state);

    explicit QLPLayerVisibilityRowView(QObject* delegate = nullptr, QWidget* parent = nullptr);

    QLPLayerButton* layerVisibilityButton() const { return m_layerVisibilityButton; }
    VisibilityState visibilityState() const { return m_visibilityStateValue; }
    void setVisibilityState(VisibilityState state);
    QLPLayerVisibilityRowViewDelegate* delegate() const;
    void setDelegate(QObject* delegate) { m_delegate = delegate; }

    void layerVisibilityStateChanged();

private:
    QLPLayerButton* m_layerVisibilityButton;
    VisibilityState m_visibilityStateValue = VisibilityState::NotSet;
    QPointer<QObject> m_delegate;
};
