#pragma once

#include "platform/appkit/PlatformDocumentError.h"
#include "platform/appkit/Responder.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AutosavedCopy;
class PlatformDocumentPrintOperation;
struct SavePanelOptions;
class PlatformWindowController;
class QIODevice;
class QSaveFile;
class QWidget;
class UndoManager;

// How the edited state changes; the undo manager reports done, undone and redone changes,
// saving clears them.
enum DocumentChangeType : int {
    ChangeDone = 0,
    ChangeUndone = 1,
    ChangeCleared = 2,
    ChangeReadOtherContents = 3,
    ChangeAutosaved = 4,
    ChangeRedone = 5,
    ChangeDiscardable = 256, // a bit that may accompany done, undone and redone
};

enum SaveOperationType : int {
    SaveOperation = 0,
    SaveAsOperation = 1,
    SaveToOperation = 2, // a copy: the document keeps its own file, name and edited state
    AutosaveElsewhereOperation = 3,
    AutosaveInPlaceOperation = 4,
};

// A document of the program: its file and kind, its name, reading and writing by data, saving
// (always atomically: a failed write leaves the file on disk as it was), reverting, the edited
// state and its windows. Subclasses read and write the contents. In the responder chain it
// follows its window controllers and answers the Save, Save As, Save To, Revert to Saved and
// Print commands, and Undo and Redo through its undo manager. Main thread only.
class PlatformDocument : public QObject,
                         public Responder,
                         public std::enable_shared_from_this<PlatformDocument> {
    Q_OBJECT

public:
    using Completion = std::function<void(const PlatformDocumentError& error)>;

    PlatformDocument();
    ~PlatformDocument() override;

    // Sets up a new, untitled document of a kind.
    virtual bool initWithType(const QString& typeName, PlatformDocumentError* error);

    QUrl fileURL() const { return fileURL_; }
    virtual void setFileURL(const QUrl& url);
    QString fileType() const { return fileType_; }
    virtual void setFileType(const QString& typeName);
    QDateTime fileModificationDate() const { return fileModificationDate_; }
    void setFileModificationDate(const QDateTime& date) { fileModificationDate_ = date; }
    // Remembers the document's file as it is on disk now, just read or written by this
    // document: a later save over it first checks that nobody else has written it since.
    void rememberFileOnDisk();
    // Whether another program has written or replaced the document's file since this
    // document last read or wrote it.
    bool fileChangedOnDisk() const;

    // The file's name without its extension, or the untitled name.
    virtual QString displayName() const;
    // "Untitled", then "Untitled 2", "Untitled 3" … in the order documents first need one.
    QString untitledName() const;
    static void resetUntitledNumbering();

    // Reading: the open file goes to readFromDevice, which by default reads it whole and hands
    // the bytes to readFromData. A failure of the file itself is reported as a read error.
    virtual bool readFromURL(const QUrl& url, const QString& ofType, PlatformDocumentError* error);
    virtual bool readFromDevice(QIODevice& file, const QString& ofType, PlatformDocumentError* error);
    virtual bool readFromData(
        const QByteArray& data, const QString& ofType, PlatformDocumentError* error);
    // Writing: the contents as data of a kind; a null or empty answer is a failure.
    virtual QByteArray dataOfType(const QString& typeName, PlatformDocumentError* error);
    // Writes the contents of a kind into the file being saved; by default the data of
    // dataOfType. A subclass may write it piecewise; false fails the save.
    virtual bool writeToDevice(QIODevice& file, const QString& ofType, PlatformDocumentError* error);
    // Writes the contents of a kind to a file atomically: into a temporary file beside it,
    // which replaces it only once all of it is written.
    virtual bool writeToURL(const QUrl& url, const QString& ofType,
        SaveOperationType forSaveOperation, PlatformDocumentError* error);
    // The file a save writes through, and the bytes free on the volume that holds a folder
    // (-1 when not known); stand-ins for a failing device take their place.
    virtual std::unique_ptr<QSaveFile> createSaveFile(const QString& path) const;
    virtual qint64 bytesAvailableInFolder(const QString& folder) const;
    // Whether the volume that holds a folder takes no writes at all.
    virtual bool isReadOnlyVolume(const QString& folder) const;

    // Writes and then, by the operation, takes the file as the document's own (save, save as,
    // in-place autosave) or leaves the document as it was (save to). The completion gets the
    // error, or none.
    virtual void saveToURL(const QUrl& url, const QString& ofType,
        SaveOperationType forSaveOperation, Completion completionHandler);
    // Reads the file again; on success the edited state is cleared and reverted() is emitted
    // (the undo history no longer applies to the new contents).
    virtual bool revertToContentsOfURL(
        const QUrl& url, const QString& ofType, PlatformDocumentError* error);

    virtual QStringList writableTypesForSaveOperation(SaveOperationType saveOperation) const;
    virtual QString fileNameExtensionForType(
        const QString& typeName, SaveOperationType saveOperation) const;
    // The kind a Save As writes: the document's own when it can be written, else the first
    // writable kind.
    QString fileTypeForSaving() const;

    // The first edit of the document after it was opened or saved on purpose, or else the
    // first write over its own file after that, keeps the file as it was in the user's
    // versions folder, so that no save destroys what the user opened or saved. A file that
    // another program has changed since is not what was opened, and is not kept as that.
    // True when there was nothing to keep or it was kept; false, with the error, when it
    // could not be kept. With madeVersion the file is replaced by a new one right after: the
    // version may then be a second name of the file itself; madeVersion gets the path of a
    // version this call made, which a write that does not happen removes.
    bool keepOpenedVersion(
        const QUrl& target, PlatformDocumentError* error, QString* madeVersion = nullptr);
    // The first version this document kept of its file since it was opened (the newer one
    // kept after it where that one is gone), once the file has been written over; empty when
    // there is none (versions kept by earlier openings, or of another file of the same name,
    // are not offered).
    QUrl keptVersionURL() const;
    // Reads a kept version in place of the contents. The file keeps what it holds until the
    // next save, so the document is then edited.
    bool revertToKeptVersion(const QUrl& version, PlatformDocumentError* error);

    virtual bool autosavesInPlace() const;
    virtual QString autosavingFileType() const;
    // When the document autosaves and has unsaved changes: saves the file in place, or, for a
    // document without a file, writes a copy to the autosave folder (see AutosavedCopy);
    // otherwise does nothing. The changes of an automatic save in place that does not go
    // ahead are kept in that folder too, until the file takes them.
    void autosave(Completion completionHandler);
    // The copy automatic saving keeps in the autosave folder; empty when there is none. Saving
    // the document to a file of its own, or closing it, removes the copy.
    QUrl autosavedContentsFileURL() const;
    // Takes over a copy left by an earlier run, from which the document was just read.
    void adoptAutosavedCopy(std::shared_ptr<AutosavedCopy> copy);
    // Seconds after a change by which an automatic save writes it.
    static constexpr double autosaveDelay = 30.0;

    // The edited state follows the change count: done and redone changes count up, undone
    // changes down, and a save clears it. A change done while the saved state was undone
    // makes that state unreachable: the document stays edited until the next save.
    void updateChangeCount(int change);
    bool isDocumentEdited() const;
    bool hasUnautosavedChanges() const { return unautosaved_; }

    // The undo manager that the Undo and Redo commands and their menu items work on; none by
    // default.
    virtual std::shared_ptr<UndoManager> undoManager() { return nullptr; }

    // Windows.
    virtual void makeWindowControllers();
    void addWindowController(std::shared_ptr<PlatformWindowController> controller);
    void removeWindowController(PlatformWindowController* controller);
    const std::vector<std::shared_ptr<PlatformWindowController>>& windowControllers() const
    {
        return windowControllers_;
    }
    void showWindows();
    // The window on which sheets of this document are shown; none without windows.
    QWidget* windowForSheet() const;

    // Closes the windows and leaves the document controller.
    virtual void close();
    // Whether the document may close: an edited one is saved in place when it autosaves there,
    // else the user is asked to save, not to save, or to cancel.
    virtual void canCloseDocument(std::function<void(bool shouldClose)> completion);
    // The user closes one of the document's windows: the last one closes the document, once
    // it may close.
    void shouldCloseWindowController(
        PlatformWindowController* controller, std::function<void(bool closed)> completion = {});

    // The Save, Save As, Save To and Revert to Saved commands; errors are presented.
    void saveDocument(Completion completion = {});
    void saveDocumentAs(Completion completion = {});
    void saveDocumentTo(Completion completion = {});
    // Reverts to the file as last saved, or to the version kept when the document was
    // opened (see keepOpenedVersion), as the user chooses.
    void revertDocumentToSaved();
    // Lets a subclass set up the Save panel before it runs; false cancels the save.
    virtual bool prepareSavePanel(SavePanelOptions& savePanel);
    bool isClosed() const { return closed_; }

    // Printing: the subclass makes the operation; running it shows the print panel or not.
    virtual std::unique_ptr<PlatformDocumentPrintOperation> printOperationWithSettings(
        const QVariantMap& printSettings, PlatformDocumentError* error);
    // The Print command: prints with no settings, showing the print panel.
    virtual void printDocument(const ActionSender& sender);
    void printDocumentWithSettings(const QVariantMap& printSettings, bool showPrintPanel,
        std::function<void(bool printed)> completion = {});

    // Shows an error to the user (through the document controller); a cancellation shows
    // nothing. Answers whether the user recovered from it (never, here).
    bool presentError(const PlatformDocumentError& error);
    // Lets a subclass change an error before it is shown.
    virtual PlatformDocumentError willPresentError(const PlatformDocumentError& error);

    std::optional<bool> validateMenuItem(UserInterfaceItem& item) override;

signals:
    void documentEditedChanged(bool edited);
    void displayNameChanged();
    void reverted();
    void closed();

protected:
    void synchronizeWindowTitles();

private:
    void setEditedState(int count, bool unreachable);
    void runSavePanelForSaveOperation(SaveOperationType operation, Completion completion);
    bool isOwnFile(const QUrl& url) const;
    void scheduleAutosave();
    // Writes the contents to the document's copy in the autosave folder.
    void autosaveElsewhere(Completion completionHandler);
    void discardAutosavedCopy();
    // Asks whether to save an edited document that is closing. With a failed automatic save
    // (its reason shown, if any) Save runs the Save panel, so that another place can be chosen.
    void askToSaveBeforeClosing(
        const PlatformDocumentError* failedAutosave, std::function<void(bool shouldClose)> finish);
    // The checks before a file is written over: another program's changes, and an owner or
    // group that the new file could not keep. Each asks the user; `proceed` writes.
    void checkBeforeWriting(const QUrl& url, SaveOperationType operation, Completion completion,
        std::function<void()> proceed);
    void write(const QUrl& url, const QString& ofType, SaveOperationType forSaveOperation,
        Completion completionHandler);
    // What was kept before a write: the versions state to go back to when it fails, and the
    // version made for it, which is then removed.
    struct Kept {
        QString keptFor;
        QString pending;
        QString made;
    };
    // Writes once the version to keep is kept or the user chose to save without it.
    void writeKept(const QUrl& url, const QString& ofType, SaveOperationType forSaveOperation,
        Completion completionHandler, const Kept& kept);
    // Removes the version of another program's changes kept for a write that did not happen.
    void forgetVersionBeforeWriting();
    // Keeps the file before the first edit after it was opened or saved on purpose.
    void keepVersionBeforeEditing();
    // When another program moved or renamed the document's file and nothing took its old
    // name, the document follows it to its new name. True when it moved.
    bool followMovedFile();
    // After the document's own step on its file (a second name made or removed, a move),
    // which moves nothing but its change time: takes the file at path as it is now while it
    // is still the one last read or written, with the same size and modification time.
    void acceptOwnChangeTime(const QString& path);
    // Holds the document's file (not open for reading or writing) so that it can be found
    // again after a move; let go of before a save replaces it.
    void holdFile();
    void releaseFile();

    QUrl fileURL_;
    QString fileType_;
    QDateTime fileModificationDate_;
    mutable QString untitledName_;
    int changeCount_ = 0;
    bool savedStateUnreachable_ = false;
    bool unautosaved_ = false;
    bool closed_ = false;
    // The file whose opened contents are kept, or need no keeping.
    QString versionKeptFor_;
    // The version kept by this document since it was opened, offered once the file has been
    // written over; and the one kept of the file as it is now, until then.
    QString keptVersion_;
    QString pendingVersion_;
    // The file whose version was tried at the first edit, so that it is tried once.
    QString versionTriedFor_;
    // Another program's changes kept when the user chose to save over them.
    QString versionBeforeWriting_;
    // The held file (see holdFile), or -1.
    int heldFile_ = -1;
    // The document's copy in the autosave folder.
    std::shared_ptr<AutosavedCopy> autosavedCopy_;
    // The document's file as this document last read or wrote it (device, inode, size,
    // modification and change times), and a changed state the user chose not to write over.
    struct DiskState {
        bool known = false;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        qint64 changedNs = 0;
        bool operator==(const DiskState&) const = default;
    };
    static DiskState diskStateOf(const QString& path);
    DiskState diskState_;
    DiskState declinedDiskState_;
    std::vector<std::shared_ptr<PlatformWindowController>> windowControllers_;
};
