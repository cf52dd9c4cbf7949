#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

// The cell of the layers table with the number of objects on its row's layer.
class QLPLayerCountRowView : public QWidget {
    Q_OBJECT

public:
    explicit QLPLayerCountRowView(QWidget* parent = nullptr);

    QLabel* objectCountTextField() const { return m_objectCountTextField.data(); }

private:
    QPointer<QLabel> m_objectCountTextField;
};
