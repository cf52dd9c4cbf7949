#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <variant>
#include <vector>

class BrookLibrary;

// One node of the navigator's outline: a group or folder name, the libraries directly in it
// and its child nodes.
class QLLibraryPackage : public std::enable_shared_from_this<QLLibraryPackage> {
public:
    using LibraryPtr = std::shared_ptr<BrookLibrary>;
    using PackagePtr = std::shared_ptr<QLLibraryPackage>;
    // A library or a node, as the outline shows them.
    using Entry = std::variant<LibraryPtr, PackagePtr>;

    explicit QLLibraryPackage(QString name);
    static PackagePtr create(QString name) { return std::make_shared<QLLibraryPackage>(name); }

    QString name;
    std::vector<LibraryPtr> libraries;
    std::vector<PackagePtr> subpackages;
    // libraries followed by subpackages; set by sort().
    std::vector<Entry> allItems;
    std::weak_ptr<QLLibraryPackage> parent;
    QHash<QString, PackagePtr> unsortedSubpackages;

    // Puts the library into the node the components lead to, making missing nodes.
    void addLibrary(const LibraryPtr& library, const QStringList& atPath);
    // The node the components lead to, this one for none; null when a component names no child.
    PackagePtr subpackage(const QStringList& atPath);
    void addSubpackage(const PackagePtr& child);
    void addSubpackages(const std::vector<PackagePtr>& children);
    // Orders the children by name (numeric, case counts, stable) and fills allItems, in the
    // whole subtree.
    void sort();
    LibraryPtr firstLibrary() const;
    void collectLibraries(std::vector<LibraryPtr>& into) const;
};
