#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

// A controller of one view in a hierarchy of view controllers: the children are its direct
// QObject children of this type, in the order they were added; it owns them and its view.
class ViewController : public QObject {
    Q_OBJECT

public:
    explicit ViewController(QObject* parent = nullptr);
    ~ViewController() override;

    QWidget* view() const { return m_view.data(); }
    // Takes the view; it is deleted with the controller unless it has a parent widget.
    void setView(QWidget* view);

    QString identifier() const { return m_identifier; }
    void setIdentifier(const QString& identifier) { m_identifier = identifier; }

    ViewController* parentViewController() const;
    QList<ViewController*> childViewControllers() const;
    // Takes the child (reparented to this controller).
    void addChildViewController(ViewController* child);

    // Told when the view is shown and when it is hidden (its own or an ancestor's show/hide).
    virtual void viewWillAppear() { }
    virtual void viewWillDisappear() { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_view;
    QString m_identifier;
};
