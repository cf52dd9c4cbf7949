/*
 * Builds and walks the tree of groups shown in the outline. addLibrary makes the nodes along a
 * path, sort then orders each level and fills allItems, and the lookups descend from any node. A
 * node keeps its children twice: in order in subpackages and by name in unsortedSubpackages.
 */
#include "ui/library/QLLibraryPackage.h"

#include "platform/foundation/StringCompare.h"

#include <algorithm>

QLLibraryPackage::QLLibraryPackage(QString name)
    : name(std::move(name))
{
}

void QLLibraryPackage::addLibrary(const LibraryPtr& library, const QStringList& atPath)
{
    QLLibraryPackage* node = this;
    for (const QString& component : atPath) {
        PackagePtr child = node->unsortedSubpackages.value(component);
        if (!child) {
            child = create(component);
            node->addSubpackage(child);
        }
        // The raw pointer stays valid because the parent's containers own the child.
        node = child.get();
    }
    node->libraries.push_back(library);
}

QLLibraryPackage::PackagePtr QLLibraryPackage::subpackage(const QStringList& atPath)
{
    // Needs this node to be owned by a shared_ptr, as create provides.
    PackagePtr node = shared_from_this();
    for (const QString& component : atPath) {
        node = node->unsortedSubpackages.value(component);
        if (!node)
            return nullptr;
    }
    return node;
}

void QLLibraryPackage::addSubpackage(const PackagePtr& child)
{
    // A weak link upwards, since a strong one would form a cycle with subpackages and keep both
    // nodes alive.
    child->parent = weak_from_this();
    subpackages.push_back(child);
    unsortedSubpackages.insert(child->name, child);
}

void QLLibraryPackage::addSubpackages(const std::vector<PackagePtr>& children)
{
    for (const PackagePtr& child : children)
        addSubpackage(child);
}

void QLLibraryPackage::sort()
{
    std::stable_sort(
        subpackages.begin(), subpackages.end(), [](const PackagePtr& a, const PackagePtr& b) {
            return compareStrings(a->name, b->name, NumericSearch) == ComparisonResult::Ascending;
        });
    // Rebuilt from scratch, so sort may be called again after additions; until then allItems does
    // not show them.
    allItems.clear();
    allItems.reserve(libraries.size() + subpackages.size());
    for (const LibraryPtr& library : libraries)
        allItems.emplace_back(library);
    for (const PackagePtr& child : subpackages)
        allItems.emplace_back(child);
    for (const PackagePtr& child : subpackages)
        child->sort();
}

// Searches depth first: a node's own libraries come before those of its children, and an empty
// branch is passed over.
QLLibraryPackage::LibraryPtr QLLibraryPackage::firstLibrary() const
{
    if (!libraries.empty())
        return libraries.front();
    for (const PackagePtr& child : subpackages)
        if (LibraryPtr found = child->firstLibrary())
            return found;
    return nullptr;
}

void QLLibraryPackage::collectLibraries(std::vector<LibraryPtr>& into) const
{
    into.insert(into.end(), libraries.begin(), libraries.end());
    for (const PackagePtr& child : subpackages)
        child->collectLibraries(into);
}
