#pragma once

#include <QWidget>

// The background of a template chooser item: filled with "templatePickerSelectionBackground"
// while selected, plain otherwise.
class QLCollectionViewItemSelectionView : public QWidget {
    Q_OBJECT

public:
    explicit QLCollectionViewItemSelectionView(QWidget* parent = nullptr);

    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_selected = false;
    double m_cornerRadius = 0;
};
