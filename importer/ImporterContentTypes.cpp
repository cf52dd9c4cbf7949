/*
 * Answers two questions for the importer: whether one content type counts as another, and which
 * type a file name suggests. The first follows parent links through a constant table until the
 * target turns up or the chain ends. The second looks at the name alone and does not open the
 * file.
 */
#include "importer/ImporterContentTypes.h"

#include <QFileInfo>

#include <iterator>

namespace {

struct Conformance {
    const QString* type;
    const QString* conformsTo; // null: nothing beyond itself
};

// The distributor's edition declares its types as conforming to the maker's.
const Conformance kConformance[] = {
    {&kQL7DocumentUTI, nullptr},
    {&kQL7TemplateDocumentUTI, nullptr},
    {&kLT7DocumentUTI, &kQL7DocumentUTI},
    {&kLT7TemplateDocumentUTI, &kQL7TemplateDocumentUTI},
    {&kQL6DocumentUTI, nullptr},
    {&kQL6TemplateDocumentUTI, nullptr},
    {&kLT6DocumentUTI, &kQL6DocumentUTI},
    {&kLT6TemplateDocumentUTI, &kQL6TemplateDocumentUTI},
};

// Null stands both for a listed type without a parent and for an unlisted one; either ends the
// caller's walk.
const QString* DeclaredParent(const QString& type)
{
    for (const Conformance& row : kConformance) {
        if (*row.type == type)
            return row.conformsTo;
    }
    return nullptr;
}

} // namespace

bool ContentTypeConformsTo(const QString& type, const QString& target)
{
    if (type.isEmpty() || target.isEmpty())
        return false;
    // The table has no cycles; the bound keeps a future edit from looping.
    const QString* current = &type;
    // The type itself is compared first, so an unlisted type still conforms to itself. For
    // kLT7DocumentUTI against kQL7DocumentUTI, step 1 matches.
    for (size_t step = 0; current && step <= std::size(kConformance); ++step) {
        if (*current == target)
            return true;
        current = DeclaredParent(*current);
    }
    return false;
}

QString ContentTypeForPath(const QString& path)
{
    // suffix() takes what follows the last dot: "a.b.QL70" gives "ql70".
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String("ql70"))
        return kQL7DocumentUTI;
    if (extension == QLatin1String("qp70"))
        return kQL7TemplateDocumentUTI;
    if (extension == QLatin1String("ql60"))
        return kQL6DocumentUTI;
    if (extension == QLatin1String("qp60"))
        return kQL6TemplateDocumentUTI;
    return {};
}
