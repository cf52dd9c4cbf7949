#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

// A row of the template chooser's group list: the group's image and name, or a heading. The
// text is the label colour while the row is selected and the secondary label colour when not.
class QLTemplateCategoryTableRowView : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* kTitle1CellIdentifier = "TableViewTitle1CellID";
    static constexpr const char* kTitle2CellIdentifier = "TableViewTitle2CellID";
    static constexpr const char* kCategoryCellIdentifier = "TableViewCategoryCellID";

    // A heading for either title cell, a group for the category cell.
    QLTemplateCategoryTableRowView(const QString& cellIdentifier, const QString& text,
        const QImage& image, QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QLabel* textField() const { return m_textField; }
    QLabel* imageView() const { return m_imageView; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateTextColor();

    QPointer<QLabel> m_textField;
    QPointer<QLabel> m_imageView;
    bool m_selected = false;
};
