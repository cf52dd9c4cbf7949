#pragma once

#include <QString>

// The content types the importer reads: reverse-domain identifiers of the maker's and the
// distributor's editions. The importer links no window code, so the types and their
// conformance are told by this table, not by the program's document kinds.
inline const QString kQL7DocumentUTI = QStringLiteral("com.harbrook.quillon.ql70");
inline const QString kQL7TemplateDocumentUTI = QStringLiteral("com.harbrook.quillon.qp70");
inline const QString kLT7DocumentUTI = QStringLiteral("com.lintel.quillon.ql70");
inline const QString kLT7TemplateDocumentUTI = QStringLiteral("com.lintel.quillon.qp70");
inline const QString kQL6DocumentUTI = QStringLiteral("com.harbrook.quillon.ql60");
inline const QString kQL6TemplateDocumentUTI = QStringLiteral("com.harbrook.quillon.qp60");
inline const QString kLT6DocumentUTI = QStringLiteral("com.lintel.quillon.ql60");
inline const QString kLT6TemplateDocumentUTI = QStringLiteral("com.lintel.quillon.qp60");

// True when type is target or is declared to conform to it, directly or through another
// type of the table.
bool ContentTypeConformsTo(const QString& type, const QString& target);

// The content type of a file told by its extension (without regard to case): the maker's
// edition for each of the four extensions; empty for any other file.
QString ContentTypeForPath(const QString& path);
