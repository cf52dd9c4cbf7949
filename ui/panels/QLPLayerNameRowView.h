#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLPLayerNameRowView;

class QLPLayerNameRowViewDelegate {
public:
    virtual void rowDidEndEditingName(QLPLayerNameRowView* view) = 0;

protected:
    ~QLPLayerNameRowViewDelegate() = default;
};

// The cell of the layers table with its row's layer name. The field passes the mouse to the
// table (so that clicks select and drag the row) until editing begins; Return or leaving the
// field ends the editing and tells the delegate, Escape ends it with the name as it was.
class QLPLayerNameRowView : public QWidget {
    Q_OBJECT

public:
    explicit QLPLayerNameRowView(QObject* delegate = nullptr, QWidget* parent = nullptr);
    ~QLPLayerNameRowView() override;

    QLineEdit* layerNameTextField() const { return m_layerNameTextField; }
    QLPLayerNameRowViewDelegate* delegate() const;
    void setDelegate(QObject* delegate) { m_delegate = delegate; }

    bool isEditing() const { return m_editing; }
    // Makes the field the window's first responder with its text selected.
    void beginEditing();
    void controlTextDidEndEditing();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finishEditing(bool tellDelegate);

    QLineEdit* m_layerNameTextField;
    QPointer<QObject> m_delegate;
    QString m_textBeforeEditing;
    bool m_editing = false;
};
