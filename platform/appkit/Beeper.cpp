/*
 * Passes the beep on to Qt's application-wide system beep.
 */
#include "platform/appkit/Beeper.h"

#include <QApplication>

void QtBeeper::beep()
{
    QApplication::beep();
}
