// A controller that owns its view takes it down with itself: controls of the view that signal
// as they go reach nothing of the controller, which is already gone by then.

#include "platform/appkit/ViewController.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace {

class FieldController : public ViewController {
public:
    explicit FieldController(int* endings)
    {
        auto* view = new QWidget;
        m_field = new QLineEdit(view);
        (new QVBoxLayout(view))->addWidget(m_field);
        connect(m_field, &QLineEdit::editingFinished, this, [this, endings] {
            // Reads the controller's own state, as a panel's handler does.
            *endings += m_weight;
        });
        setView(view);
    }
    QLineEdit* field() const { return m_field; }

private:
    QLineEdit* m_field = nullptr;
    int m_weight = 1;
};

TEST(ViewController, AFieldEditingAsItsViewGoesReachesNoHandler)
{
    int endings = 0;
    auto* controller = new FieldController(&endings);
    QWidget* view = controller->view();
    view->show();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view, 20000));
    controller->field()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->field()->hasFocus(); }, 20000));
    QTest::keyClicks(controller->field(), QStringLiteral("3"));

    delete controller;
    EXPECT_EQ(endings, 0);
}

} // namespace
