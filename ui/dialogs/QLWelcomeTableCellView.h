#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

// A row of the welcome window's recent documents: a preview, the name and the folder.
class QLWelcomeTableCellView : public QWidget {
public:
    static constexpr const char* kIdentifier = "TableCellViewID";

    explicit QLWelcomeTableCellView(QWidget* parent = nullptr);

    QLabel* imageView() const { return m_imageView; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* subTitleLabel() const { return m_subTitleLabel; }
    // The texts take the selection's colours while the row is selected.
    void setSelected(bool selected);

private:
    QPointer<QLabel> m_imageView;
    QPointer<QLabel> m_titleLabel;
    QPointer<QLabel> m_subTitleLabel;
};
