#include "platform/services/ScriptedPrivilegedRunner.h"

bool ScriptedPrivilegedRunner::StartDetached(const QString& program, const QStringList& arguments)
{
    fStarts.append({program, arguments});
    return fSucceed;
}
