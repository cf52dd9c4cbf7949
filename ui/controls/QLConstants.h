#pragma once

#include <QString>

// Names the program uses for itself and its folders.
class QLConstants {
public:
    static QString companyFolderName() { return QStringLiteral("Harbrook"); }
    static QString productName() { return QStringLiteral("Quillon L.S."); }
    static QString userTemplatesFolderName() { return QStringLiteral("User Templates"); }

    QLConstants() = delete;
};
