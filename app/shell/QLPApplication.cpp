/*
 * Names the program and its organization and selects the Fusion style, which QApplication then
 * owns.
 */
#include "app/shell/QLPApplication.h"

#include <QStyleFactory>

QLPApplication::QLPApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Quillon"));
    setOrganizationName(QStringLiteral("Harbrook"));
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}
