#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <concepts>
#include <functional>
#include <memory>

class Pasteboard;

// How the value of a type reaches a reader.
enum PasteboardReadingOptions : unsigned {
    PasteboardReadingAsData = 0, // a QByteArray
    PasteboardReadingAsString = 1, // a QString
    PasteboardReadingAsPropertyList = 2, // the value as it was written
};

// The base of every object read from a pasteboard; a reader's class is told by its dynamic type.
class PasteboardReading {
public:
    virtual ~PasteboardReading();
};

// A class that objects can be read as: the types it reads, in order of preference, how it
// wants each value, and how it makes an object of a value (none when the value is refused).
struct PasteboardReadingClass {
    QString name;
    std::function<QStringList(Pasteboard*)> readableTypes;
    std::function<PasteboardReadingOptions(const QString& type, Pasteboard*)> readingOptions;
    std::function<std::shared_ptr<PasteboardReading>(const QVariant& value, const QString& type)>
        make;

    // The class of T. T offers `static QStringList readableTypesForPasteboard(Pasteboard*)`,
    // optionally `static PasteboardReadingOptions readingOptionsForType(const QString&,
    // Pasteboard*)`, and either `static std::shared_ptr<T> fromPasteboardPropertyList(const
    // QVariant&, const QString&)` or a default constructor with
    // `bool initWithPasteboardPropertyList(const QVariant&, const QString& ofType)`.
    template <class T> static PasteboardReadingClass of(QString name);

    // True when the object was made by a class of kind T (T itself or a subclass).
    template <class T> static bool isKindOf(const std::shared_ptr<PasteboardReading>& object)
    {
        return dynamic_cast<const T*>(object.get()) != nullptr;
    }
};

template <class T> PasteboardReadingClass PasteboardReadingClass::of(QString name)
{
    static_assert(std::derived_from<T, PasteboardReading>);
    PasteboardReadingClass result;
    result.name = std::move(name);
    result.readableTypes
        = [](Pasteboard* pasteboard) { return T::readableTypesForPasteboard(pasteboard); };
    result.readingOptions = [](const QString& type, Pasteboard* pasteboard) {
        if constexpr (requires { T::readingOptionsForType(type, pasteboard); })
            return PasteboardReadingOptions(T::readingOptionsForType(type, pasteboard));
        else
            return PasteboardReadingAsData;
    };
    result.make
        = [](const QVariant& value, const QString& type) -> std::shared_ptr<PasteboardReading> {
        if constexpr (requires { T::fromPasteboardPropertyList(value, type); }) {
            return T::fromPasteboardPropertyList(value, type);
        } else {
            auto object = std::make_shared<T>();
            if (!object->initWithPasteboardPropertyList(value, type))
                return nullptr;
            return object;
        }
    };
    return result;
}
